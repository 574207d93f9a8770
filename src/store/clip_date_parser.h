#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace scrapwell {

// Reads a clip's stored Date back: "mm/dd/yyyy" (always month first), one
// space, and the time of day in whatever long time format the writer's
// desktop used — 24-hour ("15:04:05") or 12-hour ("3:04:05 PM"), seconds
// optional. Surrounding white space is ignored. nullopt when it does not
// parse (purge passes such clips over).
std::optional<QDateTime> ParseClipDate(const QString& stored);

}  // namespace scrapwell
