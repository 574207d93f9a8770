#pragma once

#include <QString>
#include <QStringView>

namespace scrapwell {

class Keyboard;

// Key strings: each character one key action.
//   0-31     the virtual key of that code (8 Backspace, 9 Tab, 13 Enter, 27 Esc)
//   32-227   the character, with the Shift/Ctrl/Alt the layout needs for it
//   228-239  F1-F12
//   240-249  Home, End, Up, Down, Left, Right, Page Up, Page Down, Insert, Delete
//   250/251  Shift down/up, 252/253 Ctrl down/up, 254/255 Alt down/up
// While a modifier is held by a "down" code, characters get no modifiers of
// their own.
inline constexpr char16_t kShiftDown = 0xFA, kShiftUp = 0xFB, kCtrlDown = 0xFC, kCtrlUp = 0xFD,
                          kAltDown = 0xFE, kAltUp = 0xFF;

// Ctrl+V.
inline const QString kPasteKeys = QString(QChar(kCtrlDown)) + u'v' + QChar(kCtrlUp);
// Alt released, then Ctrl+V.
inline const QString kReleaseAltAndPasteKeys = QChar(kAltUp) + kPasteKeys;

// Sends `keys` as above. Whatever the string presses and leaves down is
// released at its end, so no key stays stuck (a string may end inside a
// modifier, or a character may have needed one). Characters the layout has
// no key for are typed as by TypeText.
void SendKeyString(Keyboard& keyboard, QStringView keys);

// Types `text` as the characters it holds, whatever their code: every
// character is looked up on the layout (capitals with Shift), one a layout
// lacks ("é", "€") is typed through a spare key, a line break (CR LF, CR or
// LF) is one Enter and a tab a Tab; other control characters are left out.
// Nothing stays pressed at its end.
void TypeText(Keyboard& keyboard, QStringView text);

}  // namespace scrapwell
