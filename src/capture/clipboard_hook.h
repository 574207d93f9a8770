#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "capture/clip_capture.h"
#include "platform/window_id.h"

class QTimer;

namespace scrapwell {

class ClipStore;
class ClipboardMonitor;
class WindowSystem;
struct CaptureState;

// How the program hears of clipboard changes, chosen at start. kNotListening:
// the system offers neither (no listener could start and there is no viewer
// chain to fall back on), so no change is heard until a retry succeeds.
enum class NotificationMode { kListener, kChain, kNotListening };

// Receives every clipboard change notification and decides whether the change
// is captured: capture switched on, not the program's own write, and not a
// copy made inside the main window (unless from its web browser tab or
// during a screen capture). Counts every change, keeps the viewer chain whole
// in chain mode, and keeps the timer that polls the browser quiet while a
// capture runs.
class ClipboardHook : public QObject {
  Q_OBJECT

 public:
  struct Services {
    ClipboardMonitor& monitor;
    const WindowSystem& windows;
    CaptureState& state;
    // Ticks the browser poll and the FlashPaste tracking; stopped while a
    // change is handled.
    QTimer& timer;
    // The program's main window; copies made there are not captured.
    std::function<WindowId()> main_window{};
    // The main window's web browser tab is showing.
    std::function<bool()> browser_visible{};
    // Captures the change; calls PassOn() once the clipboard has been read.
    std::function<void(const CaptureRequest&)> capture{};
    // Lets waiting events run after a capture.
    std::function<void()> process_events{};
    // A change was captured (stored or not); the window shows its clip anew.
    std::function<void()> after_capture{};
    // The handling of a change has ended, whatever became of it. Runs last,
    // when the hook no longer touches anything; the program may close then.
    std::function<void()> change_handled{};
  };

  explicit ClipboardHook(Services services, QObject* parent = nullptr);

  // Registers for notifications: as a listener where the system offers it,
  // else at the head of the viewer chain, where there is one. The hook
  // listens only after registering, so what the clipboard held at start is
  // not captured.
  NotificationMode Start();
  // Leaves the viewer chain (chain mode); listener mode needs nothing.
  void Stop();
  // Chain mode: leaves the viewer chain and joins it again at its head. Not
  // listening: tries to start listening again. Listener mode: nothing.
  void Reconnect();
  // Tells the next viewer about the change being handled, once.
  void PassOn();

  NotificationMode mode() const { return mode_; }
  // True while a change is being handled (a capture may let waiting events
  // run in between, and must not have the store closed under it).
  bool handling_change() const { return handling_change_; }
  WindowId next_viewer() const { return next_viewer_; }

 private:
  void OnClipboardUpdate();
  void OnDrawClipboard();
  void OnChangeCbChain(WindowId removed, WindowId successor);
  void HandleChange();
  void Register();

  Services s_;
  NotificationMode mode_ = NotificationMode::kListener;
  bool started_ = false;
  WindowId next_viewer_ = 0;
  std::uint32_t last_sequence_ = 0;
  bool passed_on_ = false;
  bool handling_change_ = false;
};

// The capture switch: both menu items show `on`, and the "CaptureOff" setting
// keeps it for the next start.
void SetCaptureSwitch(CaptureState& state, ClipStore& store, bool on);

}  // namespace scrapwell
