/*
 * Splits a stored purge option into its kind and the text after the letter, reads that text as a
 * number on demand, and builds the stored form back.
 */
#include "store/purge_option.h"

namespace scrapwell {

PurgeOption PurgeOption::Parse(const QString& stored) {
  PurgeOption option;
  if (stored.isEmpty()) return option;
  option.number_text = stored.mid(1);
  switch (stored.at(0).unicode()) {
    case 'D':
      option.kind = Kind::OlderThanDays;
      break;
    case 'L':
      option.kind = Kind::KeepNewest;
      break;
    default:
      option.kind = Kind::Never;
  }
  return option;
}

std::optional<qint64> PurgeOption::Number() const {
  bool ok = false;
  const qint64 number = number_text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return number;
}

QString FormatPurgeOption(QChar kind_letter, const QString& number) {
  // For example 'D' and "30" give "D00030", and 'L' and "1234567" give "L12345".
  return QString(kind_letter) + number.rightJustified(5, '0').left(5);
}

}  // namespace scrapwell
