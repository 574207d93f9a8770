#pragma once

#include <QByteArray>

namespace scrapwell {

inline constexpr char kWelcomeClipName[] = "Welcome to Scrapwell";

// The RTF document stored as the first clip of a new database: a short tour
// of the program. Plain ASCII RTF with no author or other document metadata.
QByteArray WelcomeDocument();

}  // namespace scrapwell
