/*
 * Builds the welcome clip's RTF from one fixed literal. The literal holds a header with one font,
 * a colour table and a two-level heading stylesheet. After the header come a heading-1 title, a
 * heading-2 line and body paragraphs, each ended by \par and a CRLF. Every call returns a new
 * QByteArray holding the same bytes.
 */
#include "store/welcome_document.h"

namespace scrapwell {

// Colour 2 is blue (the product name), colour 3 dark red (the word "clip").
QByteArray WelcomeDocument() {
  // Adjacent raw-string pieces join into one array at compile time, and the "rtf" delimiter lets
  // backslashes and braces stand unescaped. The colour table opens with an empty entry before its
  // first ";", so the listed colours count from 1. \fs sizes are in half-points, so fs36 is 18 pt
  // and fs24 is 12 pt.
  static const char kDocument[] =
      R"rtf({\rtf1\ansi\ansicpg1252\deff0)rtf"
      R"rtf({\fonttbl{\f0\froman\fcharset0 Times New Roman;}})rtf"
      R"rtf({\colortbl ;\red0\green0\blue0;\red0\green0\blue255;\red128\green0\blue0;})rtf"
      R"rtf({\stylesheet{\s0\f0\fs24 Normal;}{\s1\sbasedon0\snext0\b\f0\fs36 heading 1;})rtf"
      R"rtf({\s2\sbasedon0\snext0\b\f0\fs28 heading 2;}})rtf"
      "\r\n"
      R"rtf(\pard\s1\sb240\sa120\b\f0\fs36 Welcome to {\cf2 Scrapwell} 4.0\par)rtf"
      "\r\n"
      R"rtf(\pard\s2\sb240\sa60\b\fs28 Overview\par)rtf"
      "\r\n"
      R"rtf(\pard\s0\sa120\b0\fs24 Everything you copy to the clipboard is kept by {\cf2 Scrapwell} )rtf"
      R"rtf(as a {\i\cf3 clip}: text, formatted text, pictures and lists of files. Every copy )rtf"
      R"rtf(you make in any program is recorded, so nothing you copied is ever lost.\par)rtf"
      "\r\n"
      R"rtf(When you copy from a {\b web browser}, the address of the page is stored with the )rtf"
      R"rtf({\i\cf3 clip}. The built-in {\b web browser} opens that page again, right beside )rtf"
      R"rtf(the {\i\cf3 clip}.\par)rtf"
      "\r\n"
      R"rtf(The category pane on the left files your {\i\cf3 clip}s in a tree of categories. )rtf"
      R"rtf(New {\i\cf3 clip}s go to the default category, shown with an open-book icon. Use )rtf"
      R"rtf(the Categories menu to create, rename, move and purge categories.\par)rtf"
      "\r\n"
      R"rtf(The clip list shows the {\i\cf3 clip}s of the selected category with their name, )rtf"
      R"rtf(size, date, source window, address and hotkey. Double-click a {\i\cf3 clip} to see )rtf"
      R"rtf(and change its properties; in the Options dialog a double-click can copy it back )rtf"
      R"rtf(to the clipboard instead.\par)rtf"
      "\r\n"
      R"rtf(The editor below the list shows the selected {\i\cf3 clip}; change it and press the )rtf"
      R"rtf(Save button to keep your changes. The tabs Clip, Comments and Web Browser show the )rtf"
      R"rtf({\i\cf3 clip}, your comments on it and its page.\par)rtf"
      "\r\n"
      R"rtf(Rules file new {\i\cf3 clip}s into categories, ignore them, rewrite them or ask you )rtf"
      R"rtf(for comments as they arrive.\par)rtf"
      "\r\n"
      R"rtf({\cf2 Scrapwell} also merges, prints, saves, e-mails and exports {\i\cf3 clip}s, )rtf"
      R"rtf(and pastes them into any program with hotkeys. See the help file for the details, )rtf"
      R"rtf(and the Options dialog to make {\cf2 Scrapwell} work your way.\par)rtf"
      "\r\n}";
  // The QByteArray constructor stops at the terminating NUL, so size() excludes it. The startup
  // test expects the stored clip's Size column to equal this size.
  return QByteArray(kDocument);
}

}  // namespace scrapwell
