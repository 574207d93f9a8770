#pragma once

#include <QByteArray>
#include <QString>

namespace scrapwell {

// The most bytes of a copy's HTML kept as the clip's comments. A browser's
// copy of a long page brings megabytes of markup, which the comments tab
// would load with every showing of the clip; its beginning tells where the
// copy came from as well.
inline constexpr qsizetype kHtmlCommentsBytes = 64 * 1024;

// What a copy's "HTML Format" block tells about its origin.
struct HtmlFormatInfo {
  // The HTML from the header's StartHTML offset on, at most its first
  // kHtmlCommentsBytes (cut at a character boundary), trimmed; stored as the
  // clip's comments.
  QString fragment;
  // The "SourceURL:" field, trimmed; empty when absent or not ended by CR.
  QString source_url;
};

// Reads the header of an "HTML Format" block: the bytes up to the first zero
// byte as 8-bit text. Only the header and the part of the HTML that is kept
// are decoded, so a block of many megabytes costs little more than a small
// one.
//
// The StartHTML line is read loosely, as browsers write it in several ways:
// every digit on that line counts, in order. A block without StartHTML takes
// the digits of its first line instead. The offset counts from 0, so the
// character at that 1-based position is the line break before the HTML,
// which the trimming removes.
HtmlFormatInfo ParseHtmlFormat(const QByteArray& block);

}  // namespace scrapwell
