#pragma once

#include <QDateTime>
#include <QStringList>

#include "capture/clip_capture.h"

namespace scrapwell {

// The clip list row of a clip just captured, in the list's column order.
struct NewClipRow {
  QString caption;
  // Size, Date, Window, Type, URL, Hotkey, clip id.
  QStringList columns;
  // Index in the shared image list.
  int icon = 8;
};

// The row of a stored capture. The date is shown in the user's locale (short
// date and time); the stored Date text is the fallback.
NewClipRow MakeNewClipRow(const CaptureOutcome& outcome, const QString& stored_date);

// The list icon of a clip by type and address.
int ClipListIcon(const QString& type, const QString& url);

}  // namespace scrapwell
