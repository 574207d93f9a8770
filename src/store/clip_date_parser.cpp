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
  QStringView Rest() const { return text_.mid(pos_); }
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

enum class Meridiem { None, Am, Pm };

// "AM"/"PM" as written by most desktops ("PM", "pm", "p.m.", "P"), or the
// locale's own texts ("오후", "م", ...).
Meridiem MeridiemOf(QStringView marker, const QLocale& locale) {
  QString latin;
  for (QChar c : marker) {
    if (c != u'.' && !c.isSpace()) latin += c.toUpper();
  }
  if (latin == u"AM" || latin == u"A") return Meridiem::Am;
  if (latin == u"PM" || latin == u"P") return Meridiem::Pm;
  const QString am = locale.amText(), pm = locale.pmText();
  if (!am.isEmpty() && marker.contains(am, Qt::CaseInsensitive)) return Meridiem::Am;
  if (!pm.isEmpty() && marker.contains(pm, Qt::CaseInsensitive)) return Meridiem::Pm;
  return Meridiem::None;
}

// The time of day in whatever long time format wrote it: two or three
// numbers (hours, minutes, seconds) in any script's digits, between any
// separators ("15:04:05", "15時04分05秒", "٣:٠٤:٠٥"), and an optional
// AM/PM marker before or after them.
bool ReadTime(QStringView text, const QLocale& locale, QTime& time) {
  int numbers[3] = {0, 0, 0};
  int count = 0;
  bool in_number = false;
  QString marker;
  for (QChar c : text) {
    const int digit = c.digitValue();
    if (digit >= 0) {
      if (!in_number && ++count > 3) return false;
      numbers[count - 1] = numbers[count - 1] * 10 + digit;
      if (numbers[count - 1] > 99) return false;
      in_number = true;
    } else {
      in_number = false;
      if (c.isLetter() || c == u'.') marker += c;
    }
  }
  if (count < 2) return false;
  int hour = numbers[0];
  if (!marker.isEmpty()) {
    const Meridiem meridiem = MeridiemOf(marker, locale);
    if (meridiem != Meridiem::None) {
      if (hour < 1 || hour > 12) return false;
      if (meridiem == Meridiem::Am && hour == 12) hour = 0;
      if (meridiem == Meridiem::Pm && hour != 12) hour += 12;
    } else if (marker.size() > 3) {
      return false;  // words, not a time
    }
  }
  time = QTime(hour, numbers[1], numbers[2]);
  return time.isValid();
}

}  // namespace

double ClipMoment::Serial() const {
  static const QDate kEpoch(1899, 12, 30);
  return double(kEpoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

std::optional<ClipMoment> ParseClipDate(const QString& stored, const QLocale& locale) {
  Cursor cursor(QStringView(stored).trimmed());
  int month = 0, day = 0, year = 0;
  if (!cursor.Number(1, 2, month) || !cursor.Take('/') || !cursor.Number(1, 2, day) ||
      !cursor.Take('/') || !cursor.Number(4, 4, year)) {
    return std::nullopt;
  }
  ClipMoment moment{QDate(year, month, day), QTime(0, 0)};
  if (!moment.date.isValid()) return std::nullopt;
  if (cursor.AtEnd()) return moment;
  if (cursor.SkipSpaces() == 0 || !ReadTime(cursor.Rest(), locale, moment.time)) {
    return std::nullopt;
  }
  return moment;
}

}  // namespace scrapwell
