#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace scrapwell {

class Registry;

// A dialog's stored defaults under a registry key of the current user:
// "<key>\Position" holds its "Left", "Top", "Width", "Height" and
// "WindowState" ("NORMAL", "MINIMIZED" or "MAXIMIZED"), "<key>\Values" one
// value per named control of the dialog: line edits as their text, check
// boxes and radio buttons as "True" or "False", combo boxes as their index.
// A font chosen with a font dialog is stored there as seven values named
// after the dialog: "_Name", "_Size", "_Color", "_Bold", "_Italic",
// "_Underline" and "_StrikeOut".
void StoreFormValues(Registry& registry, const QString& key, const QWidget& form);
// Sets every named control of `form` that has a stored value; the others
// keep theirs. Values that do not fit their control (an index out of
// range, a word for a boolean) are passed over.
void LoadFormValues(const Registry& registry, const QString& key, QWidget& form);
// Moves and sizes `form` as stored; nothing when no position was stored.
void LoadFormPosition(const Registry& registry, const QString& key, QWidget& form);

void StoreFontValues(Registry& registry, const QString& key, const QString& dialog,
                     const QFont& font);
// The stored font of `dialog`; `font` where a value is missing or unreadable.
QFont LoadFontValues(const Registry& registry, const QString& key, const QString& dialog,
                     QFont font);

}  // namespace scrapwell
