#pragma once

#include <QByteArray>
#include <QString>

class QTextCharFormat;
class QTextDocument;

namespace scrapwell {

// A compact RTF document of `document`: fonts, sizes, bold/italic/underline/
// strike, text and highlight colours, alignment, indents, bullets and
// numbering, tabs and line breaks. Non-ASCII text is written as \uN with a
// Windows-1252 fallback, so word processors and rich edit controls read it
// back unchanged. Font f0 is the document's default font.
QByteArray WriteRtf(const QTextDocument& document);

// WriteRtf of the document that QTextCursor::insertText(text, format) would
// make in an empty copy of `defaults` (whose default font is f0), without
// making it: the same bytes, for texts of megabytes in a fraction of the
// time. `text` has no carriage returns; '\n' (and the other marks that break
// a block) end its lines.
QByteArray WriteRtfText(const QString& text, const QTextCharFormat& format,
                        const QTextDocument& defaults);

}  // namespace scrapwell
