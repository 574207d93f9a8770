#pragma once

#include <QByteArray>

class QTextDocument;

namespace scrapwell {

// A compact RTF document of `document`: fonts, sizes, bold/italic/underline/
// strike, text and highlight colours, alignment, indents, bullets and
// numbering, tabs and line breaks. Non-ASCII text is written as \uN with a
// Windows-1252 fallback, so word processors and rich edit controls read it
// back unchanged. Font f0 is the document's default font.
QByteArray WriteRtf(const QTextDocument& document);

}  // namespace scrapwell
