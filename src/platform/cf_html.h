#pragma once

#include <QByteArray>
#include <QString>

namespace scrapwell {

// Builds the Windows "HTML Format" (CF_HTML) block from what an X11 program
// offers: the text/html bytes and, when the browser names it, the page the
// selection came from. The header is ASCII ("Version:0.9", then "StartHTML:",
// "EndHTML:", "StartFragment:", "EndFragment:" as ten-digit byte offsets from
// the start of the block, then "SourceURL:" when known), every line ended by
// CR LF; the HTML follows in UTF-8. A bare fragment (no <html> element, as
// browsers offer it) is wrapped in <html><body> with the <!--StartFragment-->
// and <!--EndFragment--> markers; a whole document keeps its own markup and
// its fragment is the body's content.
//
// `html` may be UTF-8 or UTF-16 with a byte-order mark (older browsers);
// `source_url` is written percent-encoded, so the header stays ASCII and byte
// offsets equal character offsets for 8-bit readers.
QByteArray BuildCfHtml(const QByteArray& html, const QString& source_url);

// Text that X11 programs offer beside text/html: UTF-8, or UTF-16 (with a
// byte-order mark, or little-endian ASCII without one, as the Firefox page
// address target comes). Trailing NULs are dropped.
QString DecodeOfferedText(const QByteArray& bytes);

// The page address from a browser's source-address target: its first line,
// trimmed. Firefox's text/x-moz-url-priv is UTF-16 (little-endian unless a
// byte-order mark says otherwise), Chromium's chromium/x-source-url UTF-8.
QString SourceUrlFromTarget(const QByteArray& target, const QByteArray& bytes);

}  // namespace scrapwell
