#pragma once

#include <QByteArray>
#include <QString>

namespace scrapwell {

// The text of a text payload that is not RTF: UTF-16 little- or big-endian
// or UTF-8 when it starts with that byte-order mark, else 8-bit text
// (UTF-8 when valid, else Windows-1252).
QString DecodeTextPayload(const QByteArray& bytes);

// The stored form of a plain-mode text payload: UTF-8 led by its byte-order
// mark. Without the mark, a reader of the stored form would take the bytes
// as 8-bit text in its own code page and garble every non-ASCII character.
QByteArray EncodeTextPayload(const QString& text);

// `text` with every line end (LF, CR, CR LF) as CR LF.
QString WithCrLf(const QString& text);

// `text` with every line end (LF, CR, CR LF) as LF.
QString WithLf(const QString& text);

// The plain text of a "Text", "RTF" or "Drop Files" payload in either form,
// with CR LF between lines, without building a document.
QString PayloadPlainText(const QByteArray& payload);

}  // namespace scrapwell
