/*
 * Builds the category name dialog and its modal entry point. Ask constructs the dialog, places it
 * over the owner, runs it and then reads EnteredName. OK goes through OkClick, which trims the
 * text and refuses a name longer than kMaxCategoryNameLength through show_error_. Any other name
 * is stored in entered_name_ before the dialog accepts. Cancel rejects the dialog and leaves
 * entered_name_ empty.
 */
#include "dialogs/tfrm_category_name.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"

namespace scrapwell {

TfrmCategoryName::TfrmCategoryName(QWidget* owner, const QString& name,
                                   std::function<void(const QString&)> show_error)
    : QDialog(owner), show_error_(std::move(show_error)) {
  setObjectName("frmCategoryName");
  setWindowTitle("Category Edit");
  // With no callback given, errors go to a message box parented to this dialog.
  if (!show_error_) {
    show_error_ = [this](const QString& text) { QMessageBox::critical(this, "Scrapwell", text); };
  }
  edName = new QLineEdit(name);
  edName->setObjectName("edName");
  auto* label = new QLabel("Category Name:");
  label->setBuddy(edName);
  const SaveCancelRow row = MakeOkCancelRow(this);
  btnOK = row.save;
  btnCancel = row.cancel;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edName);
  layout->addLayout(row.layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  edName->setFocus();
}

QString TfrmCategoryName::EnteredName() const { return entered_name_; }

QString TfrmCategoryName::Ask(QWidget* owner, const QString& name,
                              std::function<void(const QString&)> show_error) {
  TfrmCategoryName dialog(owner, name, std::move(show_error));
  PlaceOverOwner(dialog, owner);
  dialog.exec();
  return dialog.EnteredName();
}

void TfrmCategoryName::OkClick() {
  const QString name = edName->text().trimmed();
  // The limit applies after trimming. For example, a 40-character entry with two leading spaces
  // counts as 38 and passes.
  if (name.size() > kMaxCategoryNameLength) {
    show_error_(
        QString("Category name cannot be longer than %1 characters.").arg(kMaxCategoryNameLength));
    edName->setFocus();
    return;
  }
  entered_name_ = name;
  accept();
}

}  // namespace scrapwell
