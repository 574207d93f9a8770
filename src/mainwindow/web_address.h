#pragma once

#include <QString>
#include <QUrl>

namespace scrapwell {

// The address a clip's text names when it is a web address: an http, https or
// ftp URL with a host, or a "www." name (taken as http). Anything else —
// local files, other schemes, plain text — gives an invalid QUrl: addresses
// come from whatever was copied, and opening them must never run a program or
// a script.
QUrl WebAddressUrl(const QString& text);

// True when the list draws `text` as a link.
inline bool IsWebAddress(const QString& text) { return WebAddressUrl(text).isValid(); }

}  // namespace scrapwell
