#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace scrapwell {

// A clip's Date as stored: "MM/dd/yyyy" whatever the user's date order, one
// space, and the time of day in `long_time_format` (Qt's format syntax,
// AM/PM texts from `locale`). Empty when `moment` is not a valid date-time.
// 4 March 2011 15:04:05 with "HH:mm:ss" gives "03/04/2011 15:04:05".
QString ClipDateText(const QDateTime& moment, const QString& long_time_format,
                     const QLocale& locale = QLocale::system());

// The user's long time format without its time-zone part ("HH:mm:ss t"
// becomes "HH:mm:ss"): clip dates must parse back the same everywhere.
QString UserLongTimeFormat(const QLocale& locale = QLocale::system());

}  // namespace scrapwell
