#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/clipboard.h"
#include "platform/x11/clipboard_snapshot.h"

struct xcb_connection_t;

namespace scrapwell {

class SelectionConnection;

// Watches the X11 CLIPBOARD selection on a connection and a thread of its own
// and fetches each new owner's content at once, before the next change is
// looked at. Every new owner (XFixes SetSelectionOwner event; the events are
// not coalesced) becomes one snapshot with the next sequence number, handed
// to `on_snapshot` on the fetching thread, in order.
//
// Fetching never waits without a bound: each conversion (and each chunk of an
// INCR transfer) gets `wait_timeout`, one change at most `change_timeout`;
// an owner that answers slowly or never gives a snapshot with what arrived by
// then, and the next change is fetched as usual.
//
// Nor does it read without a bound: no target brings in more than the read
// limit (SetReadLimit). A text target above it keeps its first bytes up to
// the limit, cut at a character boundary (the snapshot's `text_cut`); any
// other target above it is left out. The rest is never read: a property is
// read only up to the limit, and an INCR transfer that goes past it is
// dropped by destroying the window it was delivered to, so the owner stops
// sending.
class SelectionFetcher {
 public:
  struct Timeouts {
    // Long enough for a busy but working owner on a loaded machine; a hung
    // owner still holds later copies back only this long.
    std::chrono::milliseconds wait_timeout{2000};
    std::chrono::milliseconds change_timeout{5000};
  };
  using SnapshotHandler = std::function<void(std::shared_ptr<const ClipboardSnapshot>)>;

  SelectionFetcher(QString display, Timeouts timeouts, SnapshotHandler on_snapshot);
  ~SelectionFetcher();
  SelectionFetcher(const SelectionFetcher&) = delete;
  SelectionFetcher& operator=(const SelectionFetcher&) = delete;

  // Connects and starts watching. False when the display cannot be opened or
  // has no XFixes extension. Owners that were set before are not reported.
  bool Start();

  // The most bytes read of one target, from the next change on; any thread
  // may call it. Values below 4 KiB count as 4 KiB (an INCR header must fit).
  void SetReadLimit(qint64 bytes);

  // The targets fetched for each kind, in order of preference. Exposed so the
  // reading side maps the same names.
  static const QList<QByteArray>& HtmlTargets();
  static const QList<QByteArray>& SourceUrlTargets();
  static const QList<QByteArray>& RichTextTargets();
  static const QList<QByteArray>& TextTargets();
  static const QList<QByteArray>& ImageTargets();
  static const QList<QByteArray>& MetafileTargets();
  static const QList<QByteArray>& FileListTargets();
  static const QByteArray kSecretHintTarget;

 private:
  void Run();

  QString display_;
  Timeouts timeouts_;
  SnapshotHandler on_snapshot_;
  std::unique_ptr<SelectionConnection> connection_;
  std::atomic<bool> stop_{false};
  // Wakes the fetching thread for a stop request (an eventfd); -1 until
  // started.
  int wake_fd_ = -1;
  std::atomic<qint64> read_limit_{kDefaultClipboardReadLimit};
  std::thread thread_;
};

}  // namespace scrapwell
