#include "store/clip_date_format.h"

namespace scrapwell {

QString ClipDateText(const QDateTime& moment, const QString& long_time_format,
                     const QLocale& locale) {
  if (!moment.isValid()) return QString();
  // The date part is fixed: the C locale keeps the digits Western.
  return QLocale::c().toString(moment.date(), QStringLiteral("MM/dd/yyyy")) + u' ' +
         locale.toString(moment.time(), long_time_format);
}

QString UserLongTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  // Drops every unquoted run of 't' (the time-zone field) and the white
  // space around it.
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') {
      while (!result.isEmpty() && result.back().isSpace()) result.chop(1);
      while (i + 1 < format.size() && (format[i + 1] == u't' || format[i + 1].isSpace())) ++i;
      continue;
    }
    result += c;
  }
  return result.trimmed();
}

}  // namespace scrapwell
