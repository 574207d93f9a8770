#pragma once

#include <deque>
#include <functional>
#include <map>

#include "platform/clipboard_monitor.h"

namespace scrapwell {

class WindowSystem;

// Clipboard notification driven by a test, in both modes.
//
// Listener mode answers AddClipboardFormatListener() unless the test says the
// system has no listener service. Chain mode keeps a real viewer chain: the
// program's window (kApplicationWindow) and "foreign" viewers that the test
// adds and removes. Foreign viewers behave as well-mannered Windows programs:
// they forward WM_DRAWCLIPBOARD to their next viewer, and on WM_CHANGECBCHAIN
// either take the successor (when their next viewer leaves) or forward it.
// The program must do its share through SendDrawClipboard() and
// SendChangeCbChain(); what each foreign viewer received, and every message
// sent to a window that is no longer in the chain, can be checked afterwards.
//
// Deliveries to the program never nest: a notification that comes while the
// program's handler runs (for example the WM_DRAWCLIPBOARD that joining the
// chain causes) waits until that handler has returned, as with the X11 monitor.
class FakeClipboardMonitor : public ClipboardMonitor {
  Q_OBJECT

 public:
  static constexpr WindowId kApplicationWindow = 1;

  explicit FakeClipboardMonitor(QObject* parent = nullptr);

  void set_listener_available(bool available) { listener_available_ = available; }
  // Without a chain the monitor is like X11's: a listener or nothing.
  void set_chain_available(bool available) { chain_available_ = available; }
  bool listening() const { return listening_; }
  bool in_chain() const { return in_chain_; }

  // ClipboardMonitor.
  bool AddClipboardFormatListener() override;
  bool HasViewerChain() const override { return chain_available_; }
  WindowId SetClipboardViewer() override;
  void ChangeClipboardChain(WindowId next_viewer) override;
  void SendDrawClipboard(WindowId next_viewer) override;
  void SendChangeCbChain(WindowId next_viewer, WindowId removed, WindowId successor) override;
  std::uint32_t SequenceNumber() const override { return delivered_sequence_; }
  std::optional<ChangeOrigin> OriginOfChange() const override;

  // From now on each change records the window in front of `windows` as it
  // happens, as the X11 monitor does; null: nothing is recorded.
  void RecordOriginsFrom(const WindowSystem* windows) { origin_windows_ = windows; }

  // The clipboard changed: a new sequence number, then the notification of
  // the current mode. Returns the new number.
  std::uint32_t ClipboardChanged();
  // A WM_CLIPBOARDUPDATE without a change (the sequence number stays).
  void RepeatUpdate();
  // The newest sequence number, delivered or not.
  std::uint32_t LatestSequenceNumber() const { return latest_sequence_; }
  // True while a notification handler of the program runs.
  bool delivering() const { return delivering_; }

  // A foreign viewer joins the chain at its head; returns its window.
  WindowId AddForeignViewer();
  // A foreign viewer leaves the chain the proper way.
  void RemoveForeignViewer(WindowId viewer);
  // The chain as the system sees it, head first. The program's own next
  // viewer is what it last passed to SendDrawClipboard(), so the walk shows
  // whether the program keeps the chain whole.
  QList<WindowId> Chain() const;

  int DrawClipboardCount(WindowId viewer) const;
  int ChangeCbChainCount(WindowId viewer) const;
  // Messages the program sent to a window that is not (or no more) a viewer.
  int lost_messages() const { return lost_messages_; }

 private:
  struct Viewer {
    WindowId next = 0;
    int draw_clipboard = 0;
    int change_cb_chain = 0;
  };

  // A viewer still in the chain or one that has left it.
  const Viewer* FindViewer(WindowId viewer) const;
  void DeliverToProgram(std::function<void()> delivery);
  void SendDrawClipboardTo(WindowId window);
  void SendChangeCbChainTo(WindowId window, WindowId removed, WindowId successor);

  bool listener_available_ = true;
  bool chain_available_ = true;
  bool listening_ = false;
  bool in_chain_ = false;
  WindowId head_ = 0;
  WindowId program_next_ = 0;  // as far as the program has shown it
  WindowId next_foreign_id_ = 100;
  std::map<WindowId, Viewer> foreign_;
  std::map<WindowId, Viewer> departed_;
  int lost_messages_ = 0;
  std::uint32_t latest_sequence_ = 0;
  std::uint32_t delivered_sequence_ = 0;
  bool delivering_ = false;
  std::deque<std::function<void()>> waiting_;
  const WindowSystem* origin_windows_ = nullptr;
  std::map<std::uint32_t, ChangeOrigin> origins_;
};

}  // namespace scrapwell
