#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

#include "platform/window_id.h"

namespace scrapwell {

// What the CLIPBOARD owner of one change offered and what was fetched from it.
// Made on the fetching thread, then only read (shared between threads as a
// pointer to const).
struct ClipboardSnapshot {
  std::uint32_t sequence = 0;
  // The new owner's window.
  WindowId owner = 0;
  // The window in front when the owner changed, read as the event came in:
  // the content is fetched (and handed over) later, by which time the user
  // may have switched windows. 0 and empty when it could not be read.
  WindowId foreground = 0;
  QString foreground_title;
  // False when the owner did not answer in time (or vanished): the change has
  // no readable content.
  bool answered = false;
  // The owner's targets (TARGETS reply), by name.
  QList<QByteArray> targets;
  // The targets that were fetched, by name: the first offered target of each
  // kind the program reads.
  QMap<QByteArray, QByteArray> data;
  // The owner marked the content as secret; nothing else was fetched.
  bool secret = false;
  // The text target was larger than the read limit: `data` holds its
  // beginning only.
  bool text_cut = false;
  // Another owner took over while this change was fetched; the data may come
  // from that later owner.
  bool superseded = false;
};

}  // namespace scrapwell
