#pragma once

#include <QByteArray>
#include <QString>

namespace scrapwell {

// The page the browser tab opens with, in the data folder.
inline constexpr char kWelcomePageFile[] = "index.html";

// The welcome page as written: a heading and a few useful links.
QByteArray WelcomePageHtml();

// Writes the welcome page into `folder` unless a file of that name is there
// already (the user may have made the page their own). Returns the page's
// path; the page may be missing when it could not be written.
QString WriteWelcomePageIfMissing(const QString& folder);

}  // namespace scrapwell
