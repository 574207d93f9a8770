/*
 * Saves and restores a form's window geometry, the values of its named line edits, check boxes,
 * radio buttons and combo boxes, and a font's attributes. All of these are strings under the
 * Position and Values subkeys of a given key in the current user's registry root. Store and Load
 * use the same value names, so a form gets back what it stored as long as its controls keep their
 * object names. Booleans are written as True/False and integers as decimal text; a value that is
 * missing or does not parse leaves the control or font attribute as it was.
 */
#include "printing/form_values_store.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include "platform/registry.h"

namespace scrapwell {
namespace {

constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;

// A key "Form" gives "Form\Position" and "Form\Values"; the doubled backslash in the source is a
// single separator in the registry path.
QString PositionKey(const QString& key) { return key + "\\Position"; }
QString ValuesKey(const QString& key) { return key + "\\Values"; }

QString Bool(bool value) { return value ? "True" : "False"; }

// Accepts True or False in any letter case, and 1 or 0; any other text, such as "yes", counts as
// missing, so the caller keeps its current value.
std::optional<bool> ReadBool(const Registry& registry, const QString& key, const QString& name) {
  const std::optional<QString> text = registry.ReadString(kRoot, key, name);
  if (!text) return std::nullopt;
  if (text->compare("True", Qt::CaseInsensitive) == 0 || *text == "1") return true;
  if (text->compare("False", Qt::CaseInsensitive) == 0 || *text == "0") return false;
  return std::nullopt;
}

// Surrounding spaces are ignored, so " 12 " reads as 12; empty or non-numeric text gives nothing.
std::optional<int> ReadInt(const Registry& registry, const QString& key, const QString& name) {
  const std::optional<QString> text = registry.ReadString(kRoot, key, name);
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = text->trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Named controls of the form's own; Qt names the inner parts of its widgets
// "qt_...".
bool IsOwnControl(const QWidget* widget) {
  const QString name = widget->objectName();
  return !name.isEmpty() && !name.startsWith("qt_");
}

// Push buttons are QAbstractButton too but are left out, so their checked state is never stored.
bool IsButton(const QWidget* widget) {
  return qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
}

}  // namespace

void StoreFormValues(Registry& registry, const QString& key, const QWidget& form) {
  const QString position = PositionKey(key);
  const QRect geometry = form.geometry();
  registry.WriteString(kRoot, position, "Left", QString::number(geometry.left()));
  registry.WriteString(kRoot, position, "Top", QString::number(geometry.top()));
  registry.WriteString(kRoot, position, "Width", QString::number(geometry.width()));
  registry.WriteString(kRoot, position, "Height", QString::number(geometry.height()));
  // Maximized is checked before minimized; LoadFormPosition restores only the maximized state, so
  // a form stored minimised comes back normal.
  const QString state = form.isMaximized()   ? "MAXIMIZED"
                        : form.isMinimized() ? "MINIMIZED"
                                             : "NORMAL";
  registry.WriteString(kRoot, position, "WindowState", state);

  const QString values = ValuesKey(key);
  // findChildren searches recursively, so controls inside group boxes and other containers are
  // stored too, each under its object name alone; two controls with the same name write the same
  // value, and the later one found wins.
  for (const QWidget* control : form.findChildren<QWidget*>()) {
    if (!IsOwnControl(control)) continue;
    const QString name = control->objectName();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
      registry.WriteString(kRoot, values, name, edit->text());
    } else if (IsButton(control)) {
      registry.WriteString(kRoot, values, name,
                           Bool(static_cast<const QAbstractButton*>(control)->isChecked()));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
      registry.WriteString(kRoot, values, name, QString::number(combo->currentIndex()));
    }
  }
}

void LoadFormValues(const Registry& registry, const QString& key, QWidget& form) {
  const QString values = ValuesKey(key);
  for (QWidget* control : form.findChildren<QWidget*>()) {
    if (!IsOwnControl(control)) continue;
    const QString name = control->objectName();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (const auto text = registry.ReadString(kRoot, values, name)) edit->setText(*text);
    } else if (IsButton(control)) {
      // Only the checked radio button is set: checking it clears the others
      // of its group, whatever order they are read in.
      const std::optional<bool> checked = ReadBool(registry, values, name);
      auto* button = static_cast<QAbstractButton*>(control);
      if (checked && (*checked || qobject_cast<QCheckBox*>(control))) button->setChecked(*checked);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      const std::optional<int> index = ReadInt(registry, values, name);
      // An index outside the combo's current item count, such as 5 when it now holds 3 items, is
      // ignored.
      if (index && *index >= 0 && *index < combo->count()) combo->setCurrentIndex(*index);
    }
  }
}

void LoadFormPosition(const Registry& registry, const QString& key, QWidget& form) {
  const QString position = PositionKey(key);
  const auto left = ReadInt(registry, position, "Left");
  const auto top = ReadInt(registry, position, "Top");
  const auto width = ReadInt(registry, position, "Width");
  const auto height = ReadInt(registry, position, "Height");
  // All four numbers must parse and the size must be positive; otherwise the form keeps its
  // present geometry and state.
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return;
  form.setGeometry(*left, *top, *width, *height);
  const QString state =
      registry.ReadString(kRoot, position, "WindowState").value_or("Normal").toUpper();
  if (state == "MAXIMIZED") form.setWindowState(Qt::WindowMaximized);
}

void StoreFontValues(Registry& registry, const QString& key, const QString& dialog,
                     const QFont& font) {
  const QString values = ValuesKey(key);
  registry.WriteString(kRoot, values, dialog + "_Name", font.family());
  // pointSize is -1 for a font sized in pixels; that value is written, but LoadFontValues ignores
  // sizes that are not above zero.
  registry.WriteString(kRoot, values, dialog + "_Size", QString::number(font.pointSize()));
  // The font dialog picks no colour: the text is black (a COLORREF of 0).
  registry.WriteString(kRoot, values, dialog + "_Color", "0");
  registry.WriteString(kRoot, values, dialog + "_Bold", Bool(font.bold()));
  registry.WriteString(kRoot, values, dialog + "_Italic", Bool(font.italic()));
  registry.WriteString(kRoot, values, dialog + "_Underline", Bool(font.underline()));
  registry.WriteString(kRoot, values, dialog + "_StrikeOut", Bool(font.strikeOut()));
}

QFont LoadFontValues(const Registry& registry, const QString& key, const QString& dialog,
                     QFont font) {
  const QString values = ValuesKey(key);
  // A blank or whitespace-only name keeps the family passed in; any other name is applied trimmed.
  if (const auto name = registry.ReadString(kRoot, values, dialog + "_Name");
      name && !name->trimmed().isEmpty()) {
    font.setFamily(name->trimmed());
  }
  if (const auto size = ReadInt(registry, values, dialog + "_Size"); size && *size > 0) {
    font.setPointSize(*size);
  }
  if (const auto bold = ReadBool(registry, values, dialog + "_Bold")) font.setBold(*bold);
  if (const auto italic = ReadBool(registry, values, dialog + "_Italic")) font.setItalic(*italic);
  if (const auto under = ReadBool(registry, values, dialog + "_Underline")) {
    font.setUnderline(*under);
  }
  if (const auto strike = ReadBool(registry, values, dialog + "_StrikeOut")) {
    font.setStrikeOut(*strike);
  }
  return font;
}

}  // namespace scrapwell
