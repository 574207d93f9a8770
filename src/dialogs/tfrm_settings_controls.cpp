#include "dialogs/tfrm_settings_controls.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <limits>

#include "platform/hotkey_service.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The keys that have a name in the settings' shortcut text besides letters,
// digits and F1-F12, with their virtual keys (see HotkeyService).
struct NamedKey {
  Qt::Key key;
  int virtual_key;
};
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};
constexpr int kVirtualKeyF1 = 112;
constexpr int kFunctionKeys = 12;

// Letters and digits share their codes between Qt and virtual keys.
int VirtualKeyOf(Qt::Key key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
    return kVirtualKeyF1 + key - Qt::Key_F1;
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return named.virtual_key;
  }
  return 0;
}

// The first match wins, so 13 is Return rather than the keypad's Enter.
Qt::Key QtKeyOf(int virtual_key) {
  if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')) {
    return static_cast<Qt::Key>(virtual_key);
  }
  if (virtual_key >= kVirtualKeyF1 && virtual_key < kVirtualKeyF1 + kFunctionKeys) {
    return static_cast<Qt::Key>(Qt::Key_F1 + virtual_key - kVirtualKeyF1);
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtual_key == virtual_key) return named.key;
  }
  return Qt::Key_unknown;
}

}  // namespace

NumberBox::NumberBox(int arrow_low, int arrow_high, QWidget* parent)
    : QAbstractSpinBox(parent), arrow_low_(arrow_low), arrow_high_(arrow_high) {
  // The base class sizes itself from a value range it does not have here.
  setMinimumWidth(fontMetrics().horizontalAdvance("000000") + 30);
}

void NumberBox::SetText(const QString& digits) { lineEdit()->setText(digits); }

std::optional<qint64> NumberBox::Shown() const {
  QString digits = text();
  if (digits.isEmpty()) return std::nullopt;
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // A number too long for 64 bits is above every range anyway.
  if (digits.size() > 18) return std::numeric_limits<qint64>::max();
  return digits.toLongLong();
}

void NumberBox::stepBy(int steps) {
  const std::optional<qint64> shown = Shown();
  const qint64 next =
      shown ? std::clamp<qint64>(*shown + steps, arrow_low_, arrow_high_) : qint64(arrow_low_);
  SetText(QString::number(next));
  selectAll();
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const {
  const std::optional<qint64> shown = Shown();
  if (!shown) return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (*shown < arrow_high_) enabled |= StepUpEnabled;
  if (*shown > arrow_low_) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State NumberBox::validate(QString& input, int&) const {
  return AllDigits(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void AcceptDigitsOnly(QLineEdit& box) {
  // A validator rather than an input mask: it also keeps pasted letters out
  // and leaves the length free.
  box.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &box));
}

void FillColourList(QComboBox& list, int current) {
  static const struct {
    const char* name;
    QRgb rgb;
  } kColours[] = {
      {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
      {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
      {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
  };
  // The stored form puts red in the low byte, as the colour values of the
  // Windows API do.
  const auto stored_form = [](const QColor& colour) {
    return colour.blue() << 16 | colour.green() << 8 | colour.red();
  };
  const auto swatch = [](const QColor& colour) {
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
  };
  list.clear();
  for (const auto& each : kColours) {
    const QColor colour(each.rgb);
    list.addItem(swatch(colour), each.name, stored_form(colour));
  }
  int index = list.findData(current);
  if (index < 0) {
    const QColor colour(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF);
    list.addItem(swatch(colour), "Custom", current);
    index = list.count() - 1;
  }
  list.setCurrentIndex(index);
}

QString ShortcutTextOfKey(QKeyCombination key) {
  const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
  if (modifiers & Qt::MetaModifier) return QString();
  const int virtual_key = VirtualKeyOf(key.key());
  if (virtual_key == 0) return QString();
  unsigned flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kModShift;
  if (modifiers & Qt::ControlModifier) flags |= kModControl;
  if (modifiers & Qt::AltModifier) flags |= kModAlt;
  return ShortcutText(virtual_key, flags);
}

QKeyCombination KeyOfShortcutText(const QString& text) {
  const ShortcutKey shortcut = ParseShortcutText(text);
  const Qt::Key key = QtKeyOf(shortcut.virtual_key);
  if (key == Qt::Key_unknown) return QKeyCombination();
  Qt::KeyboardModifiers modifiers;
  if (shortcut.modifiers & kModShift) modifiers |= Qt::ShiftModifier;
  if (shortcut.modifiers & kModControl) modifiers |= Qt::ControlModifier;
  if (shortcut.modifiers & kModAlt) modifiers |= Qt::AltModifier;
  return QKeyCombination(modifiers, key);
}

HotkeyEdit::HotkeyEdit(QWidget* parent) : QKeySequenceEdit(parent) { setClearButtonEnabled(true); }

QString HotkeyEdit::ShortcutText() const {
  const QKeySequence shown = keySequence();
  return shown.isEmpty() ? QString() : ShortcutTextOfKey(shown[0]);
}

void HotkeyEdit::SetShortcutText(const QString& text) {
  const QKeyCombination key = KeyOfShortcutText(text);
  setKeySequence(key == QKeyCombination() ? QKeySequence() : QKeySequence(key));
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
  QKeySequenceEdit::keyPressEvent(event);
  const QKeySequence typed = keySequence();
  // Still only modifiers held: the combination is not complete yet.
  if (typed.isEmpty()) return;
  // Setting the sequence ends the recording, so the next key starts a new
  // combination instead of adding a second one to this.
  SetShortcutText(ShortcutTextOfKey(typed[0]));
}

}  // namespace scrapwell
