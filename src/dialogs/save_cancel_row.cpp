/*
 * Builds the right-aligned accept and Cancel row that dialogs end with; both public makers go
 * through MakeRow and differ only in the accept button's caption and object name.
 */
#include "dialogs/save_cancel_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace scrapwell {

namespace {

SaveCancelRow MakeRow(QWidget* parent, const char* accept_caption, const char* accept_name) {
  SaveCancelRow row;
  row.save = new QPushButton(accept_caption, parent);
  row.save->setObjectName(accept_name);
  // As the default button it is pressed by Enter in the dialog.
  row.save->setDefault(true);
  row.cancel = new QPushButton("Cancel", parent);
  row.cancel->setObjectName("btnCancel");
  // The layout has no parent; the caller adds it to its own layout, which then owns it.
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  row.layout->addWidget(row.save);
  row.layout->addWidget(row.cancel);
  return row;
}

}  // namespace

SaveCancelRow MakeSaveCancelRow(QWidget* parent) { return MakeRow(parent, "Save", "btnSave"); }

SaveCancelRow MakeOkCancelRow(QWidget* parent) { return MakeRow(parent, "OK", "btnOK"); }

}  // namespace scrapwell
