#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace scrapwell {

// The category properties dialog ("Category Properties"): the purge rule.
//
// The three check boxes act as one choice: checking one unchecks the other
// two and enables only its own number box, filled with a default ("30"
// days, "100" clips). Unchecking changes nothing else; with none checked
// the rule is never purge. The number boxes take the digits 0-9 only.
//
// "OK" refuses an empty number for the checked rule, or one whose first
// five digits (all that is stored) are zero: a zero age or count would
// delete every clip of the category at the next start. It says why, keeps
// the dialog open and puts the focus in that box.
class TfrmCatProps : public QDialog {
  Q_OBJECT
 public:
  // `purge_option` is the stored value ("N00000", "D00030", "L00100", or
  // anything): "D" checks "Delete items older than" and "L" "Keep the
  // latest ", each with the stored number in its box (empty when it is no
  // whole number of zero or more); anything else checks "Never purge.".
  // `show_message` tells why OK was refused (tests replace it); when empty a
  // QMessageBox::warning titled "Scrapwell" over this dialog.
  TfrmCatProps(QWidget* owner, const QString& purge_option,
               std::function<void(const QString&)> show_message = {});

  // The value the choices stand for now: "N00000"; "D" + the days box as
  // five digits; "L" + the clips box as five digits (FormatPurgeOption).
  QString PurgeOptionValue() const;

  // Runs modally, centred over `owner`: the value to store after OK,
  // nullopt after Cancel or any other close.
  static std::optional<QString> Ask(QWidget* owner, const QString& purge_option,
                                    std::function<void(const QString&)> show_message = {});

  QCheckBox* cbNever = nullptr;  // "Never purge."
  QCheckBox* cbOlder = nullptr;  // "Delete items older than"
  QCheckBox* cbKeep = nullptr;   // "Keep the latest "
  QLineEdit* edDays = nullptr;
  QLineEdit* edClips = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void BuildWidgets();
  void LoadOption(const QString& purge_option);
  // One box checked by the user: the others unchecked, `number` enabled
  // with `default_text` (when there is one), the other number box disabled
  // and empty.
  void Chosen(QCheckBox* chosen, QLineEdit* number, const QString& default_text);
  void OkClick();

  std::function<void(const QString&)> show_message_;
};

}  // namespace scrapwell
