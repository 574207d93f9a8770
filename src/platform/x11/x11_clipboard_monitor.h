#pragma once

#include <deque>
#include <memory>

#include "platform/clipboard_monitor.h"
#include "platform/x11/clipboard_snapshot.h"
#include "platform/x11/selection_fetcher.h"

namespace scrapwell {

// Listener mode on X11: XFixes reports every new CLIPBOARD owner on a
// connection of our own; the owner's content is fetched at once off the GUI
// thread (SelectionFetcher), and each change is then announced on the GUI
// thread as clipboardUpdate(), one at a time and in order, with its own
// sequence number. Reading the clipboard therefore never waits for another
// program on the GUI thread, and a copy that follows quickly on another is
// fetched before it can be overwritten.
//
// X11 has no viewer chain: the chain calls do nothing.
class X11ClipboardMonitor : public ClipboardMonitor {
  Q_OBJECT

 public:
  // `display` empty: $DISPLAY.
  explicit X11ClipboardMonitor(QString display = QString(),
                               SelectionFetcher::Timeouts timeouts = {}, QObject* parent = nullptr);
  ~X11ClipboardMonitor() override;

  // Starts watching (no notification for what the clipboard holds already).
  // False without an X display or without XFixes.
  bool AddClipboardFormatListener() override;
  bool HasViewerChain() const override { return false; }
  WindowId SetClipboardViewer() override { return 0; }
  void ChangeClipboardChain(WindowId) override {}
  void SendDrawClipboard(WindowId) override {}
  void SendChangeCbChain(WindowId, WindowId, WindowId) override {}
  std::uint32_t SequenceNumber() const override;
  // Read by the fetcher as each owner change came in.
  std::optional<ChangeOrigin> OriginOfChange() const override;

  // The change being (or last) delivered; null before the first one.
  std::shared_ptr<const ClipboardSnapshot> CurrentSnapshot() const { return current_; }

  // The most bytes fetched of one target (SelectionFetcher::SetReadLimit),
  // from the next change on; also before the listener starts.
  void SetReadLimit(qint64 bytes);

 private:
  void Arrived(std::shared_ptr<const ClipboardSnapshot> snapshot);
  void Deliver();

  QString display_;
  SelectionFetcher::Timeouts timeouts_;
  qint64 read_limit_ = kDefaultClipboardReadLimit;
  std::unique_ptr<SelectionFetcher> fetcher_;
  std::shared_ptr<const ClipboardSnapshot> current_;
  std::deque<std::shared_ptr<const ClipboardSnapshot>> waiting_;
  bool delivering_ = false;
};

}  // namespace scrapwell
