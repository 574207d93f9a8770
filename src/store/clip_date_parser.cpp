#include "store/clip_date_parser.h"

#include <QRegularExpression>

namespace scrapwell {

std::optional<QDateTime> ParseClipDate(const QString& stored) {
  static const QRegularExpression pattern(
      R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?\s*(?:([AaPp])\.?[Mm]\.?)?)?$)");
  const QRegularExpressionMatch match = pattern.match(stored.trimmed());
  if (!match.hasMatch()) return std::nullopt;

  const QDate date(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
  if (!date.isValid()) return std::nullopt;

  int hour = match.captured(4).toInt();
  const int minute = match.captured(5).toInt();
  const int second = match.captured(6).toInt();
  const QString meridiem = match.captured(7).toUpper();
  if (!meridiem.isEmpty()) {
    if (hour < 1 || hour > 12) return std::nullopt;
    if (meridiem == "A" && hour == 12) hour = 0;
    if (meridiem == "P" && hour != 12) hour += 12;
  }
  const QTime time(hour, minute, second);
  if (!time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

}  // namespace scrapwell
