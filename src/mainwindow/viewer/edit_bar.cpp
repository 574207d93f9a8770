/*
 * Builds the editing toolbar over a QTextEdit and keeps the two in step both ways. The constructor
 * makes the buttons, the font name box and the size box. It wires the formatting controls to
 * private handlers that merge a format into the editor's current char format, and wires cut, copy,
 * paste and undo straight to the editor. Editor caret, selection and format changes run
 * EditViewSelectionChange, which sets every control from the selection with updating_ raised, so
 * the handlers those settings trigger return at once instead of writing the same format back.
 * After a font name or size change, the handler hands the focus back to the editor.
 */
#include "mainwindow/viewer/edit_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

#include "mainwindow/common/theme_icon.h"

namespace scrapwell {

EditToolBar::EditToolBar(QTextEdit* editor, QWidget* parent)
    : QToolBar("Editing toolbar", parent), editor_(editor) {
  setObjectName("EditBar");
  setIconSize(QSize(16, 16));
  setMovable(false);
  SaveButton = AddButton("SaveButton", "Save Clip", "document-save");
  PrintButton = AddButton("PrintButton", "Print Clip", "document-print");
  addSeparator();
  UndoButton = AddButton("UndoButton", "Undo", "edit-undo");
  CutButton = AddButton("CutButton", "Cut", "edit-cut");
  CopyButton = AddButton("CopyButton", "Copy", "edit-copy");
  PasteButton = AddButton("PasteButton", "Paste", "edit-paste");
  addSeparator();

  FontName = new QComboBox(this);
  FontName->setObjectName("FontName");
  FontName->setToolTip("Font Name");
  // The box lists the installed font families sorted without regard to case, so a name's place in
  // the list does not depend on its capitalisation.
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  FontName->addItems(families);
  FontName->setMaxVisibleItems(20);
  addWidget(FontName);
  FontSize = new QSpinBox(this);
  FontSize->setObjectName("FontSize");
  FontSize->setToolTip("Font Size");
  // Sizes are whole points, so a fractional size in the text shows rounded.
  FontSize->setRange(1, 1638);
  // A size is applied once typed in full (Enter or leaving the box), not
  // digit by digit: the first digit would move the focus to the editor and
  // the second would replace the selected text.
  FontSize->setKeyboardTracking(false);
  addWidget(FontSize);
  addSeparator();

  BoldButton = AddButton("BoldButton", "Bold", "format-text-bold", true);
  ItalicButton = AddButton("ItalicButton", "Italic", "format-text-italic", true);
  UnderlineButton = AddButton("UnderlineButton", "Underline", "format-text-underline", true);
  addSeparator();
  LeftAlign = AddButton("LeftAlign", "Align Left", "format-justify-left", true);
  CentreAlign = AddButton("CentreAlign", "Center", "format-justify-center", true);
  RightAlign = AddButton("RightAlign", "Align Right", "format-justify-right", true);
  // The group is exclusive by default: checking one alignment button unchecks the other two.
  auto* alignment = new QActionGroup(this);
  for (QAction* button : {LeftAlign, CentreAlign, RightAlign}) alignment->addAction(button);
  BulletsButton = AddButton("BulletsButton", "Bullets", "format-list-unordered", true);
  addSeparator();
  FontButton = AddButton("FontButton", "Font Properties", "font-select");
  FullViewButton = AddButton("FullViewButton", "Toggle full view", "view-fullscreen");

  // textActivated is emitted only for a user's choice, never for setCurrentIndex, so filling the
  // box from the selection does not apply a font.
  connect(FontName, &QComboBox::textActivated, this, &EditToolBar::FontNameChange);
  // valueChanged is also emitted by setValue in EditViewSelectionChange; the updating_ guard in
  // the handler stops that echo.
  connect(FontSize, &QSpinBox::valueChanged, this, &EditToolBar::FontSizeChange);
  connect(BoldButton, &QAction::triggered, this, &EditToolBar::BoldButtonClick);
  connect(ItalicButton, &QAction::triggered, this, &EditToolBar::ItalicButtonClick);
  connect(UnderlineButton, &QAction::triggered, this, &EditToolBar::UnderlineButtonClick);
  connect(BulletsButton, &QAction::triggered, this, &EditToolBar::BulletsButtonClick);
  connect(LeftAlign, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignLeft); });
  connect(CentreAlign, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignHCenter); });
  connect(RightAlign, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignRight); });
  connect(CutButton, &QAction::triggered, editor_, &QTextEdit::cut);
  connect(CopyButton, &QAction::triggered, editor_, &QTextEdit::copy);
  connect(PasteButton, &QAction::triggered, editor_, &QTextEdit::paste);
  connect(UndoButton, &QAction::triggered, editor_, &QTextEdit::undo);
  // Format changes, caret moves and selection changes each refresh the bar, so it follows typing,
  // clicks and drags alike.
  connect(editor_, &QTextEdit::currentCharFormatChanged, this,
          &EditToolBar::EditViewSelectionChange);
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &EditToolBar::EditViewSelectionChange);
  connect(editor_, &QTextEdit::selectionChanged, this, &EditToolBar::EditViewSelectionChange);
  // Sets the controls from the editor's starting state before any editor signal has arrived.
  EditViewSelectionChange();
}

// Each button is an action with a theme icon whose text `hint` serves as its tooltip; `toggle`
// makes it checkable, so its checked state can mirror a format.
QAction* EditToolBar::AddButton(const char* name, const char* hint, const char* icon, bool toggle) {
  QAction* button = addAction(ThemeIcon(icon), hint);
  button->setObjectName(name);
  button->setCheckable(toggle);
  return button;
}

void EditToolBar::EditViewSelectionChange() {
  // Raised for the whole update, because each setChecked, setValue and setCurrentIndex below can
  // run a handler that must not write back.
  updating_ = true;
  const QTextCursor cursor = editor_->textCursor();
  const QTextCharFormat format = editor_->currentCharFormat();
  // Any weight at or above Bold checks the button, so a heavier weight such as Black shows as bold
  // too.
  BoldButton->setChecked(format.fontWeight() >= QFont::Bold);
  ItalicButton->setChecked(format.fontItalic());
  UnderlineButton->setChecked(format.fontUnderline());
  BulletsButton->setChecked(cursor.currentList() != nullptr);
  const QFont font = format.font();
  // A char format with no point size of its own (0 or less) falls back to the editor font's size;
  // qRound turns 10.5 points into 11.
  const int size = qRound(font.pointSizeF() > 0 ? font.pointSizeF() : editor_->font().pointSizeF());
  // The box redraws at every setValue, even to the value it shows.
  if (FontSize->value() != size) FontSize->setValue(size);
  // The first family named in the format wins; with none named, the editor font's family is shown.
  const QStringList families = format.fontFamilies().toStringList();
  const QString family = families.isEmpty() ? editor_->font().family() : families.first();
  // MatchFixedString compares without case, so "arial" finds "Arial".
  const int index = FontName->findText(family, Qt::MatchFixedString);
  if (index >= 0) {
    FontName->setCurrentIndex(index);
  } else {
    FontName->setEditText(family);
  }
  // The vertical bits are masked off, so only horizontal alignment decides the buttons.
  const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  // Left is checked for anything neither right nor centred, so a justified paragraph
  // (AlignJustify) or one with no alignment set shows as left.
  LeftAlign->setChecked(!(alignment & (Qt::AlignRight | Qt::AlignHCenter)));
  CentreAlign->setChecked(alignment & Qt::AlignHCenter);
  RightAlign->setChecked(alignment & Qt::AlignRight);
  // Cut and Copy are enabled only while text is selected.
  CopyButton->setEnabled(cursor.hasSelection());
  CutButton->setEnabled(cursor.hasSelection());
  updating_ = false;
}

void EditToolBar::FontNameChange() {
  if (updating_) return;
  QTextCharFormat format;
  // Merging changes only the family in the current char format and keeps weight, size and the
  // rest.
  format.setFontFamilies({FontName->currentText()});
  editor_->mergeCurrentCharFormat(format);
  FocusEditorAfterFontChange();
}

void EditToolBar::FontSizeChange() {
  if (updating_) return;
  QTextCharFormat format;
  format.setFontPointSize(FontSize->value());
  editor_->mergeCurrentCharFormat(format);
  FocusEditorAfterFontChange();
}

// Only a visible, enabled editor takes the focus, and only when the may_focus_ callback, if one is
// set, agrees; with none set it always does.
void EditToolBar::FocusEditorAfterFontChange() {
  if (editor_->isVisible() && editor_->isEnabled() && (!may_focus_ || may_focus_())) {
    editor_->setFocus();
  }
}

void EditToolBar::BoldButtonClick() {
  if (updating_) return;
  QTextCharFormat format;
  // The button's new checked state decides: checked sets Bold, unchecked sets Normal, which also
  // drops any other weight.
  format.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
  editor_->mergeCurrentCharFormat(format);
}

void EditToolBar::ItalicButtonClick() {
  if (updating_) return;
  QTextCharFormat format;
  format.setFontItalic(ItalicButton->isChecked());
  editor_->mergeCurrentCharFormat(format);
}

void EditToolBar::UnderlineButtonClick() {
  if (updating_) return;
  QTextCharFormat format;
  format.setFontUnderline(UnderlineButton->isChecked());
  editor_->mergeCurrentCharFormat(format);
}

void EditToolBar::BulletsButtonClick() {
  if (updating_) return;
  QTextCursor cursor = editor_->textCursor();
  // The edit block makes the whole change a single undo step.
  cursor.beginEditBlock();
  if (BulletsButton->isChecked()) {
    cursor.createList(QTextListFormat::ListDisc);
  } else if (cursor.currentList() != nullptr) {
    // Every selected paragraph leaves its list.
    const int last = cursor.selectionEnd();
    // Walks from the block holding the selection's start through the block holding its end; with
    // no selection both ends are the caret, so only the caret's block is changed.
    QTextBlock block = editor_->document()->findBlock(cursor.selectionStart());
    while (block.isValid() && block.position() <= last) {
      if (QTextList* in = block.textList()) in->remove(block);
      // After leaving its list, each block's indent is set to 0 so it sits at the margin like
      // plain text.
      QTextBlockFormat plain = block.blockFormat();
      plain.setIndent(0);
      QTextCursor(block).setBlockFormat(plain);
      block = block.next();
    }
  }
  cursor.endEditBlock();
}

void EditToolBar::SetAlignment(Qt::Alignment alignment) {
  if (updating_) return;
  // AlignAbsolute keeps left and right as given whatever the text's layout direction, so in
  // right-to-left text Align Left still means the left side.
  editor_->setAlignment(alignment | Qt::AlignAbsolute);
}

}  // namespace scrapwell
