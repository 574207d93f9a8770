/*
 * Runs an interactive spell check over an editor. SpellCheckSession searches blocks from position_
 * and selects the first word that is neither in its own ignore set nor accepted by the checker.
 * Each answer moves position_ past that word. SpellCheckDialog shows the session's word and
 * suggestions. Every answer button runs its session call and then GoOn, which shows the next word
 * or accepts the dialog when none is left. Change replaces the editor's current selection, which
 * is the word the last successful Next selected.
 */
#include "mainwindow/viewer/spell_check_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "richtext/spell_checker.h"

namespace scrapwell {

SpellCheckSession::SpellCheckSession(QTextEdit& editor, SpellChecker& checker)
    : editor_(editor), checker_(checker) {}

bool SpellCheckSession::Next() {
  QTextDocument* document = editor_.document();
  // The search starts at the block holding position_, so earlier blocks are never looked at again.
  for (QTextBlock block = document->findBlock(position_); block.isValid(); block = block.next()) {
    const QString text = block.text();
    for (const WordSpan& span : WordsToCheck(text)) {
      const int start = block.position() + int(span.start);
      // Words in that first block that start before position_ were already answered. For example,
      // with position_ at 12 in a block starting at 0, the span at 5 is skipped.
      if (start < position_) continue;
      const QString word = text.mid(span.start, span.length);
      // The ignore set compares the exact text, so "Teh" ignored does not cover "teh".
      if (ignored_.contains(word) || checker_.IsCorrect(word)) continue;
      QTextCursor selection(document);
      selection.setPosition(start);
      selection.setPosition(start + int(span.length), QTextCursor::KeepAnchor);
      editor_.setTextCursor(selection);
      editor_.ensureCursorVisible();
      word_ = word;
      // position_ is left at the word's start, so calling Next again without an answer selects the
      // same word; only the answers move it on.
      position_ = start;
      return true;
    }
  }
  word_.clear();
  // Past the last character, so any later Next finds nothing and returns false again.
  position_ = document->characterCount();
  return false;
}

QStringList SpellCheckSession::Suggestions() const { return checker_.Suggestions(word_); }

void SpellCheckSession::Change(const QString& replacement) {
  QTextCursor selection = editor_.textCursor();
  selection.insertText(replacement);
  editor_.setTextCursor(selection);
  // insertText leaves the cursor after the replacement, so the search goes on after it and the new
  // word is not rechecked.
  position_ = selection.position();
}

// The search resumes at the end of the editor's selection, which is the word Next selected.
void SpellCheckSession::Ignore() { position_ = editor_.textCursor().selectionEnd(); }

void SpellCheckSession::IgnoreAll() {
  ignored_.insert(word_);
  Ignore();
}

void SpellCheckSession::Add() {
  checker_.AddWord(word_);
  Ignore();
}

SpellCheckDialog::SpellCheckDialog(SpellCheckSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName("SpellCheckDialog");
  setWindowTitle("Spelling");
  word_ = new QLabel(this);
  word_->setObjectName("NotInDictionary");
  change_to_ = new QLineEdit(this);
  change_to_->setObjectName("ChangeTo");
  suggestions_ = new QListWidget(this);
  suggestions_->setObjectName("Suggestions");
  // Picking a suggestion copies it into the Change to field.
  connect(suggestions_, &QListWidget::currentTextChanged, change_to_, &QLineEdit::setText);

  auto* fields = new QVBoxLayout;
  fields->addWidget(new QLabel("Not in dictionary:", this));
  fields->addWidget(word_);
  fields->addWidget(new QLabel("Change &to:", this));
  fields->addWidget(change_to_);
  fields->addWidget(new QLabel("&Suggestions:", this));
  fields->addWidget(suggestions_);

  auto* buttons = new QVBoxLayout;
  // answer is captured by value in the slot, since the lambda passed to add_button is gone once
  // add_button returns.
  const auto add_button = [&](const char* name, const char* caption, auto answer) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, answer] {
      answer();
      GoOn();
    });
    return button;
  };
  add_button("btnChange", "&Change", [this] {
    session_.Change(change_to_->text());
  })->setDefault(true);
  add_button("btnIgnore", "&Ignore", [this] { session_.Ignore(); });
  add_button("btnIgnoreAll", "I&gnore All", [this] { session_.IgnoreAll(); });
  add_button("btnAdd", "&Add", [this] { session_.Add(); });
  auto* close = new QPushButton("Close", this);
  buttons->addWidget(close);
  buttons->addStretch();
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
  // This shows whatever word the session holds, which is empty until Next has returned true.
  ShowWord();
}

void SpellCheckDialog::ShowWord() {
  word_->setText(session_.word());
  suggestions_->clear();
  const QStringList suggestions = session_.Suggestions();
  suggestions_->addItems(suggestions);
  // With no suggestions the field starts with the word itself, so Change without editing puts back
  // the same text.
  change_to_->setText(suggestions.isEmpty() ? session_.word() : suggestions.first());
  if (!suggestions.isEmpty()) suggestions_->setCurrentRow(0);
}

void SpellCheckDialog::GoOn() {
  if (session_.Next()) {
    ShowWord();
  } else {
    // accept rather than reject, so the caller can tell a finished run from Close.
    accept();
  }
}

}  // namespace scrapwell
