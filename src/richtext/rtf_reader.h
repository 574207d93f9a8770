#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

#include "richtext/rtf_picture_image.h"

class QTextDocument;

namespace scrapwell {

// Reads an RTF document into `document`, replacing its content: text, fonts,
// sizes, bold/italic/underline/strike, text and highlight colours,
// paragraphs with alignment and indents, bullets and numbering, tables, and
// pictures (PNG, JPEG, bitmaps, metafiles) with their original bytes kept
// for the writer (rtf_picture.h). An embedded object is read as the picture
// that shows it; the object's own data is not kept. Metafiles are drawn by
// `render_metafile`, or shown as placeholders without one. Returns false
// (and leaves `document` alone) when `rtf` is not an RTF document.
//
// `stop` (may be null) lets another thread end a long read: once it is set,
// the read leaves the document as far as it got and returns soon.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document,
             const std::atomic<bool>* stop = nullptr, const MetafileRenderer& render_metafile = {});

// The plain text of an RTF document with CR LF between paragraphs and lines,
// read without building a document (search runs this over every clip).
// Returns an empty text when `rtf` is not an RTF document.
QString RtfPlainText(const QByteArray& rtf);

}  // namespace scrapwell
