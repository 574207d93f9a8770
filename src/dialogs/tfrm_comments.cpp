#include "dialogs/tfrm_comments.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"

namespace scrapwell {

TfrmComments::TfrmComments(QWidget* parent) : QDialog(parent) {
  setObjectName("frmComments");
  setWindowTitle("Scrapwell Comments");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("This clip matches a rule with an action to prompt for comments"));
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName("Memo1");
  // Tab reaches "OK", so the prompt is answered from the keyboard alone.
  Memo1->setTabChangesFocus(true);
  layout->addWidget(Memo1);
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  // Enter on "OK" (reached by Tab) answers the prompt; Enter in the memo
  // still adds a line, as the memo takes the key itself.
  btnOK->setDefault(true);
  layout->addWidget(btnOK, 0, Qt::AlignHCenter);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  resize(360, 220);
}

void TfrmComments::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo1->clear();
  Memo1->setFocus();
}

std::optional<QStringList> TfrmComments::Ask() {
  TfrmComments dialog;
  PlaceOverOwner(dialog, nullptr);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Memo1->toPlainText().split(u'\n');
}

}  // namespace scrapwell
