#pragma once

#include <QToolBar>
#include <functional>

class QAction;
class QComboBox;
class QSpinBox;
class QTextEdit;

namespace scrapwell {

// The editing toolbar `EditBar` above the clip editor. Its buttons show the
// formatting of the editor's selection and change it; while the bar is being
// brought in line with the selection, its own change events do nothing.
class EditToolBar : public QToolBar {
  Q_OBJECT
 public:
  EditToolBar(QTextEdit* editor, QWidget* parent = nullptr);

  // Presses the buttons and fills the boxes after the editor's selection.
  void EditViewSelectionChange();
  // Called after a font name or size was chosen: whether the editor may take
  // the focus (not while start-up is unfinished).
  void set_may_focus_editor(std::function<bool()> may_focus) { may_focus_ = std::move(may_focus); }

  // Buttons in the bar's order; the program connects the ones that run
  // window-wide commands (save, print, undo, font dialog, full view).
  QAction* SaveButton = nullptr;
  QAction* PrintButton = nullptr;
  QAction* UndoButton = nullptr;
  QAction* CutButton = nullptr;
  QAction* CopyButton = nullptr;
  QAction* PasteButton = nullptr;
  QComboBox* FontName = nullptr;
  QSpinBox* FontSize = nullptr;
  QAction* BoldButton = nullptr;
  QAction* ItalicButton = nullptr;
  QAction* UnderlineButton = nullptr;
  QAction* LeftAlign = nullptr;
  QAction* CentreAlign = nullptr;
  QAction* RightAlign = nullptr;
  QAction* BulletsButton = nullptr;
  QAction* FontButton = nullptr;
  QAction* FullViewButton = nullptr;

 private:
  QAction* AddButton(const char* name, const char* hint, const char* icon, bool toggle = false);
  void FontNameChange();
  void FontSizeChange();
  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void BulletsButtonClick();
  void SetAlignment(Qt::Alignment alignment);
  void FocusEditorAfterFontChange();

  QTextEdit* editor_;
  std::function<bool()> may_focus_;
  bool updating_ = false;
};

}  // namespace scrapwell
