#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace scrapwell {

// A clip's stored moment as written: a calendar date and a time of day, with
// no time zone (the stored text has none).
struct ClipMoment {
  QDate date;
  QTime time;

  // Days since 30 December 1899 with the time as a fraction, ignoring
  // daylight-saving shifts: the plain day arithmetic that ages and sorting
  // need, and cheap enough to run over every clip.
  double Serial() const;
  bool operator==(const ClipMoment&) const = default;
};

// Reads a clip's stored Date back: "mm/dd/yyyy" (always month first), one
// space, and the time of day in whatever long time format the writer's
// desktop used — 24-hour ("15:04:05") or 12-hour ("3:04:05 PM"), seconds
// optional, in any script's digits, with the AM/PM marker in Latin letters or
// `locale`'s own texts. Surrounding white space is ignored. nullopt when it
// does not parse (purge passes such clips over).
std::optional<ClipMoment> ParseClipDate(const QString& stored,
                                        const QLocale& locale = QLocale::system());

}  // namespace scrapwell
