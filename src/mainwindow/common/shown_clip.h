#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

namespace scrapwell {

// What the viewer shows now, as the parts that print, mail or save it read
// it: a snapshot taken when asked, never kept across events.
struct ShownClip {
  // The tab in front and what it shows there.
  enum class View { kNothing, kText, kComments, kPicture, kWeb };
  View view = View::kNothing;
  // The clip shown (0: none) and its stored Type.
  qint64 clip_id = 0;
  QString type;
  // The editor holds only the beginning of `clip_id`: whoever needs the
  // whole clip reads it from the store.
  bool in_part = false;
  // The editor's document, whichever tab is in front; read, never changed.
  const QTextDocument* text = nullptr;
  // The comments memo's text (kComments).
  QString comments;
  // The picture view's picture, whichever tab is in front (null when the
  // clip is no picture).
  QImage picture;
};

}  // namespace scrapwell
