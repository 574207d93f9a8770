#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace scrapwell {

// "Save" (the default button, `btnSave`) and "Cancel" (`btnCancel`) at the
// right end of a row, as the dialogs that edit something end.
struct SaveCancelRow {
  QHBoxLayout* layout = nullptr;
  QPushButton* save = nullptr;
  QPushButton* cancel = nullptr;
};
SaveCancelRow MakeSaveCancelRow(QWidget* parent);
// The same row with "OK" (`btnOK`) in place of "Save", for the dialogs that
// choose rather than edit; `save` is then the OK button.
SaveCancelRow MakeOkCancelRow(QWidget* parent);

}  // namespace scrapwell
