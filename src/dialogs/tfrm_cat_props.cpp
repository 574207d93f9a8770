/*
 * Builds the category purge-rule dialog, loads a stored rule into it and turns the user's choice
 * back into a stored value. The constructor builds the widgets and then loads the option. The
 * three check boxes act as one choice through Chosen, which each box's toggled handler calls only
 * when that box turns on. OkClick checks the checked rule's number before accepting. Ask reads
 * PurgeOptionValue only after an accepted exec.
 */
#include "dialogs/tfrm_cat_props.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"
#include "store/purge_option.h"

namespace scrapwell {
namespace {

// The range 1 to 99999 follows from only five digits being stored.
const char kNoDays[] = "Enter a number of days from 1 to 99999.";
const char kNoClips[] = "Enter a number of clips from 1 to 99999.";

// Only the first five characters are stored (FormatPurgeOption), so only
// they decide whether the number is zero.
bool IsZeroOrEmpty(const QLineEdit* number) { return number->text().left(5).toInt() == 0; }

// A disabled box is also emptied, so only the checked rule's box ever holds a number.
void ShowNumber(QLineEdit* number, bool enabled, const QString& text) {
  number->setEnabled(enabled);
  number->setText(enabled ? text : QString());
}

}  // namespace

TfrmCatProps::TfrmCatProps(QWidget* owner, const QString& purge_option,
                           std::function<void(const QString&)> show_message)
    : QDialog(owner), show_message_(std::move(show_message)) {
  setObjectName("frmCatProps");
  setWindowTitle("Category Properties");
  // Without a caller-supplied function, a refusal is shown as a warning box over this dialog.
  if (!show_message_) {
    show_message_ = [this](const QString& text) { QMessageBox::warning(this, "Scrapwell", text); };
  }
  BuildWidgets();
  LoadOption(purge_option);
}

std::optional<QString> TfrmCatProps::Ask(QWidget* owner, const QString& purge_option,
                                         std::function<void(const QString&)> show_message) {
  TfrmCatProps dialog(owner, purge_option, std::move(show_message));
  // Placed before exec so the dialog opens already centred.
  PlaceOverOwner(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.PurgeOptionValue();
}

void TfrmCatProps::BuildWidgets() {
  auto* rules = new QGroupBox("Purge Rules : ");
  cbNever = new QCheckBox("Never purge.");
  cbNever->setObjectName("cbNever");
  cbOlder = new QCheckBox("Delete items older than");
  cbOlder->setObjectName("cbOlder");
  cbKeep = new QCheckBox("Keep the latest ");
  cbKeep->setObjectName("cbKeep");
  edDays = new QLineEdit;
  edDays->setObjectName("edDays");
  edClips = new QLineEdit;
  edClips->setObjectName("edClips");
  // A validator rather than an input mask: it also keeps pasted letters out,
  // and leaves the length free (only the first five digits are stored).
  const QRegularExpression digits("[0-9]*");
  for (QLineEdit* number : {edDays, edClips}) {
    // Each validator is parented to its box and is deleted with it.
    number->setValidator(new QRegularExpressionValidator(digits, number));
    number->setMaximumWidth(60);
  }

  auto* grid = new QGridLayout(rules);
  grid->addWidget(cbNever, 0, 0, 1, 3);
  grid->addWidget(cbOlder, 1, 0);
  grid->addWidget(edDays, 1, 1);
  grid->addWidget(new QLabel("days."), 1, 2);
  grid->addWidget(cbKeep, 2, 0);
  grid->addWidget(edClips, 2, 1);
  grid->addWidget(new QLabel("clips."), 2, 2);

  const SaveCancelRow row = MakeOkCancelRow(this);
  // The row's save slot holds the OK button here.
  btnOK = row.save;
  btnCancel = row.cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rules);
  layout->addLayout(row.layout);
  // A fixed size keeps the dialog at the size of its contents, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only a box turning on acts; unchecking changes nothing, and with none checked PurgeOptionValue
  // gives never purge.
  connect(cbNever, &QCheckBox::toggled, this, [this](bool on) {
    if (on) Chosen(cbNever, nullptr, QString());
  });
  connect(cbOlder, &QCheckBox::toggled, this, [this](bool on) {
    if (on) Chosen(cbOlder, edDays, "30");
  });
  connect(cbKeep, &QCheckBox::toggled, this, [this](bool on) {
    if (on) Chosen(cbKeep, edClips, "100");
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCatProps::LoadOption(const QString& purge_option) {
  const PurgeOption option = PurgeOption::Parse(purge_option);
  // A negative number would put a sign into a digits-only box; it is shown
  // as no number, which "OK" then refuses.
  const std::optional<qint64> number = option.Number();
  // For example, a Number of 30 shows "30"; a missing or negative number shows an empty box.
  const QString text = number && *number >= 0 ? QString::number(*number) : QString();
  const bool older = option.kind == PurgeOption::Kind::OlderThanDays;
  const bool keep = option.kind == PurgeOption::Kind::KeepNewest;
  // Each setChecked that turns a box on fires Chosen, which unchecks the rest and fills in a
  // default. The three calls leave only the option's own box checked, and the ShowNumber calls
  // below then replace the default.
  cbNever->setChecked(!older && !keep);
  cbOlder->setChecked(older);
  cbKeep->setChecked(keep);
  // The numbers come last: checking a box above filled in its default.
  ShowNumber(edDays, older, text);
  ShowNumber(edClips, keep, text);
}

void TfrmCatProps::Chosen(QCheckBox* chosen, QLineEdit* number, const QString& default_text) {
  for (QCheckBox* box : {cbNever, cbOlder, cbKeep}) {
    // Unchecking the others fires toggled(false), which does nothing, so Chosen does not run
    // again.
    if (box != chosen) box->setChecked(false);
  }
  // For "Never purge." the number is null, so both boxes are disabled and emptied.
  for (QLineEdit* box : {edDays, edClips}) ShowNumber(box, box == number, default_text);
}

QString TfrmCatProps::PurgeOptionValue() const {
  if (cbOlder->isChecked()) return FormatPurgeOption('D', edDays->text());
  if (cbKeep->isChecked()) return FormatPurgeOption('L', edClips->text());
  // Also the value when every box is unchecked.
  return QString(kNeverPurge);
}

void TfrmCatProps::OkClick() {
  QLineEdit* number = nullptr;
  const char* message = nullptr;
  if (cbOlder->isChecked()) {
    number = edDays;
    message = kNoDays;
  } else if (cbKeep->isChecked()) {
    number = edClips;
    message = kNoClips;
  }
  // Never purge has no number, so it is accepted at once. With "000007" typed, the first five
  // digits "00000" give zero and OK is refused.
  if (number && IsZeroOrEmpty(number)) {
    show_message_(QString(message));
    // The focus goes to the refused box so the user can correct it.
    number->setFocus();
    return;
  }
  accept();
}

}  // namespace scrapwell
