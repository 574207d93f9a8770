#pragma once

#include <QAbstractSpinBox>
#include <QKeyCombination>
#include <QKeySequenceEdit>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;

namespace scrapwell {

// The controls of the Options dialog that Qt has no ready-made form for.

// A number box with up/down arrows whose text is free: it holds only the
// digits 0-9 and may be empty or outside the arrows' range (OK checks the
// number, see ValidateOptionsChoices). The arrows step within
// [arrow_low, arrow_high]; from an empty box they start at arrow_low.
class NumberBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  NumberBox(int arrow_low, int arrow_high, QWidget* parent = nullptr);

  // text() gives the digits as shown.
  void SetText(const QString& digits);

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;

 private:
  // The number shown; nullopt when the box is empty.
  std::optional<qint64> Shown() const;

  int arrow_low_;
  int arrow_high_;
};

// A text box that takes the digits 0-9 only, also when text is pasted.
void AcceptDigitsOnly(QLineEdit& box);

// Fills `list` with the sixteen named colours, each item's data the colour
// as 0xBBGGRR, and selects `current`; a colour that is not among them is
// added as "Custom" so that it is kept.
void FillColourList(QComboBox& list, int current);

// One key combination of a global hotkey, shown as Qt names it and held as
// the text the settings store ("Ctrl+Alt+V", see ShortcutText). A
// combination the settings cannot store (a key without a name there, the
// Meta key) empties the box, so the box never shows a hotkey that would not
// be registered. A second key ends the first combination and starts anew.
class HotkeyEdit : public QKeySequenceEdit {
  Q_OBJECT
 public:
  explicit HotkeyEdit(QWidget* parent = nullptr);

  // The stored form; empty for none.
  QString ShortcutText() const;
  // Shows the stored form; a text that names no key shows an empty box.
  void SetShortcutText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Between a Qt key combination and the settings' shortcut text. Empty text,
// or an empty combination, where the other side has no form for it.
QString ShortcutTextOfKey(QKeyCombination key);
QKeyCombination KeyOfShortcutText(const QString& text);

}  // namespace scrapwell
