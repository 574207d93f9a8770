#pragma once

namespace scrapwell {

// Ctrl+V for the widget of this program that has the keyboard focus, as if
// the keys had reached it: the widget's own paste when it takes the keys
// (an editor, a text box), else the window's command bound to Ctrl+V. The
// picker's hotkey keeps the real keys from ever getting here.
void PasteIntoFocusWidget();

}  // namespace scrapwell
