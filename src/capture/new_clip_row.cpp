/*
 * Builds the list row of a clip just stored: trimmed caption, columns in list order, a short local
 * date falling back to the stored Date text, and an icon chosen by address, then type.
 */
#include "capture/new_clip_row.h"

#include <QLocale>

#include "store/clip_records.h"

namespace scrapwell {

int ClipListIcon(const QString& type, const QString& url) {
  // A clip with an address gets icon 10 whatever its type; unknown types get 8.
  if (!url.isEmpty()) return 10;
  const QString trimmed = type.trimmed();
  if (trimmed == QLatin1String(kClipTypeBitmap)) return 9;
  if (trimmed == QLatin1String(kClipTypeDropFiles)) return 16;
  if (trimmed == QLatin1String(kClipTypeMetafile)) return 17;
  return 8;
}

NewClipRow MakeNewClipRow(const CaptureOutcome& outcome, const QString& stored_date) {
  const QLocale locale;
  QString date;
  if (outcome.time.isValid()) {
    date = locale.toString(outcome.time.date(), QLocale::ShortFormat) + " " +
           locale.toString(outcome.time.time(), QLocale::ShortFormat);
  }
  if (date.trimmed().isEmpty()) date = stored_date;
  const NewClip& clip = outcome.clip;
  return {clip.name.trimmed(),
          {QString::number(clip.size), date, clip.window, clip.type, clip.url, QString(),
           QString::number(outcome.added.clip_id)},
          ClipListIcon(clip.type, clip.url)};
}

}  // namespace scrapwell
