#include "dialogs/save_cancel_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace scrapwell {

SaveCancelRow MakeSaveCancelRow(QWidget* parent) {
  SaveCancelRow row;
  row.save = new QPushButton("Save", parent);
  row.save->setObjectName("btnSave");
  row.save->setDefault(true);
  row.cancel = new QPushButton("Cancel", parent);
  row.cancel->setObjectName("btnCancel");
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  row.layout->addWidget(row.save);
  row.layout->addWidget(row.cancel);
  return row;
}

}  // namespace scrapwell
