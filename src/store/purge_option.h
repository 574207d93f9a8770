#pragma once

#include <QString>
#include <optional>

namespace scrapwell {

// A category's purge option as stored in CATEGORIES.PurgeOpts: a kind letter
// and a five-digit number, e.g. "D00030" (drop clips older than 30 days),
// "L00100" (keep the newest 100), "N00000" (never purge).
struct PurgeOption {
  enum class Kind { Never, OlderThanDays, KeepNewest };

  Kind kind = Kind::Never;
  // The text after the kind letter, as stored; not necessarily a number.
  QString number_text;

  static PurgeOption Parse(const QString& stored);
  // The number, or nullopt when the stored text is not a whole number.
  std::optional<qint64> Number() const;
};

inline constexpr char kNeverPurge[] = "N00000";

// Builds the stored form: the kind letter, then the number zero-padded on the
// left to five digits, cut to its first five characters when longer.
QString FormatPurgeOption(QChar kind_letter, const QString& number);

}  // namespace scrapwell
