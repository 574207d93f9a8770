#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace scrapwell {

inline constexpr int kMaxCategoryNameLength = 38;

// The category name dialog ("Category Edit"): one edit box with the name,
// "OK" (the default button) and "Cancel" (Esc). The box has the focus when
// the dialog opens. "OK" with a name longer than kMaxCategoryNameLength
// (after trimming) shows an error and keeps the dialog open with the focus
// in the box; any other name is accepted and closes the dialog.
class TfrmCategoryName : public QDialog {
  Q_OBJECT
 public:
  // `show_error` shows an error message (tests replace it); when empty, a
  // QMessageBox::critical titled "Scrapwell" over this dialog is used.
  TfrmCategoryName(QWidget* owner, const QString& name,
                   std::function<void(const QString&)> show_error = {});

  // The name accepted with OK (trimmed of surrounding white space; may be
  // empty); empty after Cancel, Escape, the close box or any other way of
  // closing.
  QString EnteredName() const;

  // Runs the dialog modally, centred over `owner`, and returns EnteredName().
  static QString Ask(QWidget* owner, const QString& name,
                     std::function<void(const QString&)> show_error = {});

  QLineEdit* edName = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void OkClick();

  std::function<void(const QString&)> show_error_;
  QString entered_name_;
};

}  // namespace scrapwell
