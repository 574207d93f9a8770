#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>

namespace scrapwell {

// What the CLIPBOARD owner of one change offered and what was fetched from it.
// Made on the fetching thread, then only read (shared between threads as a
// pointer to const).
struct ClipboardSnapshot {
  std::uint32_t sequence = 0;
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
