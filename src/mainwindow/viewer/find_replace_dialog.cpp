/*
 * Builds one dialog in two forms: with_replace adds the replace field and the Replace and Replace
 * All buttons. The buttons only emit Find, Replace and ReplaceAll; whoever owns the dialog reads
 * FindText, ReplaceText and Options and does the search itself. Closed is emitted from done, so it
 * follows Cancel and any other accept or reject alike.
 */
#include "mainwindow/viewer/find_replace_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scrapwell {

FindReplaceDialog::FindReplaceDialog(bool with_replace, QWidget* parent) : QDialog(parent) {
  // The object name tells the two forms apart.
  setObjectName(with_replace ? "ReplaceDialog1" : "FindDialog1");
  setWindowTitle(with_replace ? "Replace" : "Find");
  auto* fields = new QFormLayout;
  find_text_ = new QLineEdit(this);
  find_text_->setObjectName("FindText");
  fields->addRow("Fi&nd what:", find_text_);
  if (with_replace) {
    replace_text_ = new QLineEdit(this);
    replace_text_->setObjectName("ReplaceText");
    fields->addRow("Re&place with:", replace_text_);
  }
  whole_word_ = new QCheckBox("Match &whole word only", this);
  match_case_ = new QCheckBox("Match &case", this);

  auto* buttons = new QVBoxLayout;
  auto* find_next = new QPushButton("&Find Next", this);
  // As the default button, Find Next runs when Enter is pressed in a field.
  find_next->setDefault(true);
  buttons->addWidget(find_next);
  connect(find_next, &QPushButton::clicked, this, &FindReplaceDialog::Find);
  if (with_replace) {
    auto* replace = new QPushButton("&Replace", this);
    auto* replace_all = new QPushButton("Replace &All", this);
    buttons->addWidget(replace);
    buttons->addWidget(replace_all);
    connect(replace, &QPushButton::clicked, this, &FindReplaceDialog::Replace);
    connect(replace_all, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAll);
  }
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addWidget(cancel);
  buttons->addStretch();
  // Cancel rejects, which goes through done and so emits Closed.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(whole_word_);
  left->addWidget(match_case_);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
}

QString FindReplaceDialog::FindText() const { return find_text_->text(); }
void FindReplaceDialog::SetFindText(const QString& text) { find_text_->setText(text); }
QString FindReplaceDialog::ReplaceText() const {
  // The find-only form has no replace field: this returns an empty string, and SetReplaceText does
  // nothing.
  return replace_text_ ? replace_text_->text() : QString();
}
void FindReplaceDialog::SetReplaceText(const QString& text) {
  if (replace_text_) replace_text_->setText(text);
}
void FindReplaceDialog::SetMatchCase(bool on) { match_case_->setChecked(on); }
void FindReplaceDialog::SetWholeWord(bool on) { whole_word_->setChecked(on); }

// Maps the two boxes onto find flags. With neither checked the flags are empty, so a search
// ignores case and matches inside words; FindBackward is never set, so searches run forward.
QTextDocument::FindFlags FindReplaceDialog::Options() const {
  QTextDocument::FindFlags flags;
  if (match_case_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  if (whole_word_->isChecked()) flags |= QTextDocument::FindWholeWords;
  return flags;
}

void FindReplaceDialog::done(int result) {
  // Closed comes after the base class has hidden the dialog and stored its result.
  QDialog::done(result);
  emit Closed();
}

}  // namespace scrapwell
