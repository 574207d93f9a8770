#pragma once

#include <QByteArray>
#include <QString>

namespace scrapwell {

// Windows code page numbers as RTF and older payloads name them.
constexpr int kCodePageWestern = 1252;

// The code page a font's \fcharset selects; 0 when the charset says "use the
// document's code page" (ANSI, default, symbol and unknown charsets).
int CodePageOfCharset(int charset);

// Decodes 8-bit text in a Windows code page. Unknown code pages fall back to
// Windows-1252 so that text is never dropped.
QString DecodeCodePage(const QByteArray& bytes, int code_page);

// Windows-1252 byte for `c`, or -1 when that code page has no such character.
int EncodeWestern(QChar c);

// Legacy 8-bit text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString DecodeEightBitText(const QByteArray& bytes);

}  // namespace scrapwell
