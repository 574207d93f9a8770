#include "store/clip_date_parser.h"

namespace scrapwell {
namespace {

// Walks the text; every reader returns false when the text does not match.
class Cursor {
 public:
  explicit Cursor(QStringView text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  QChar Peek() const { return AtEnd() ? QChar() : text_[pos_]; }
  bool Take(QChar expected) {
    if (Peek() != expected) return false;
    ++pos_;
    return true;
  }
  bool TakeOneOf(QStringView choices) {
    if (AtEnd() || !choices.contains(Peek())) return false;
    ++pos_;
    return true;
  }
  // Between min_digits and max_digits ASCII digits.
  bool Number(int min_digits, int max_digits, int& value) {
    value = 0;
    int digits = 0;
    while (digits < max_digits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (Peek().unicode() - '0');
      ++pos_;
      ++digits;
    }
    return digits >= min_digits;
  }
  int SkipSpaces() {
    int skipped = 0;
    while (!AtEnd() && Peek().isSpace()) {
      ++pos_;
      ++skipped;
    }
    return skipped;
  }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

bool ReadTime(Cursor& cursor, QTime& time) {
  int hour = 0, minute = 0, second = 0;
  if (!cursor.Number(1, 2, hour) || !cursor.TakeOneOf(u":.") || !cursor.Number(2, 2, minute)) {
    return false;
  }
  if (cursor.TakeOneOf(u":.") && !cursor.Number(2, 2, second)) return false;
  cursor.SkipSpaces();
  if (!cursor.AtEnd()) {
    // A 12-hour clock: "AM"/"PM", also lower case and as "a.m."/"p.m.".
    const QChar marker = cursor.Peek().toUpper();
    if (!cursor.TakeOneOf(u"AaPp")) return false;
    cursor.Take('.');
    if (!cursor.TakeOneOf(u"Mm")) return false;
    cursor.Take('.');
    if (hour < 1 || hour > 12) return false;
    if (marker == 'A' && hour == 12) hour = 0;
    if (marker == 'P' && hour != 12) hour += 12;
  }
  time = QTime(hour, minute, second);
  return time.isValid() && cursor.AtEnd();
}

}  // namespace

double ClipMoment::Serial() const {
  static const QDate kEpoch(1899, 12, 30);
  return double(kEpoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

std::optional<ClipMoment> ParseClipDate(const QString& stored) {
  Cursor cursor(QStringView(stored).trimmed());
  int month = 0, day = 0, year = 0;
  if (!cursor.Number(1, 2, month) || !cursor.Take('/') || !cursor.Number(1, 2, day) ||
      !cursor.Take('/') || !cursor.Number(4, 4, year)) {
    return std::nullopt;
  }
  ClipMoment moment{QDate(year, month, day), QTime(0, 0)};
  if (!moment.date.isValid()) return std::nullopt;
  if (cursor.AtEnd()) return moment;
  if (cursor.SkipSpaces() == 0 || !ReadTime(cursor, moment.time)) return std::nullopt;
  return moment;
}

}  // namespace scrapwell
