#pragma once

#include <QString>
#include <QUrl>

namespace scrapwell {

// The address a clip's text names when the desktop may open it: an http,
// https or ftp URL with a host, a "www." name (taken as http), or a mailto:
// address (capture takes those from a clip's text as it does web addresses).
// Anything else — local files, other schemes, plain text — gives an invalid
// QUrl: addresses come from whatever was copied, and opening them must never
// run a program or a script, nor hand a file to another program.
QUrl WebAddressUrl(const QString& text);

// True when the list draws `text` as a link.
inline bool IsWebAddress(const QString& text) { return WebAddressUrl(text).isValid(); }

// The page an address typed into the browser tab's address box names: a
// web address as the user would type it into any browser (the scheme may be
// left out), a local file, "about:blank", or a clip page shown earlier.
// Other schemes give an invalid QUrl: "javascript:" would run in the page
// on screen, and a "data:" page could be anything at all.
QUrl TypedWebAddressUrl(const QString& text);

}  // namespace scrapwell
