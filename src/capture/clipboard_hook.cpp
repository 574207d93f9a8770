#include "capture/clipboard_hook.h"

#include <QTimer>

#include "clips/capture_state.h"
#include "platform/clipboard_monitor.h"
#include "platform/window_system.h"
#include "store/clip_store.h"
#include "store/error_guard.h"

namespace scrapwell {

ClipboardHook::ClipboardHook(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {}

void ClipboardHook::Register() {
  if (s_.monitor.AddClipboardFormatListener()) {
    mode_ = NotificationMode::kListener;
  } else if (s_.monitor.HasViewerChain()) {
    mode_ = NotificationMode::kChain;
    // Joining sends a notification at once, which is not connected yet.
    next_viewer_ = s_.monitor.SetClipboardViewer();
  } else {
    mode_ = NotificationMode::kNotListening;
  }
}

NotificationMode ClipboardHook::Start() {
  Register();
  if (!started_) {
    // A capture writes the store: its errors are reported here, never
    // unwound through the monitor's signal.
    connect(&s_.monitor, &ClipboardMonitor::clipboardUpdate, this,
            Guarded([this] { OnClipboardUpdate(); }));
    connect(&s_.monitor, &ClipboardMonitor::drawClipboard, this,
            Guarded([this] { OnDrawClipboard(); }));
    connect(&s_.monitor, &ClipboardMonitor::changeCbChain, this,
            Guarded([this](WindowId removed, WindowId successor) {
              OnChangeCbChain(removed, successor);
            }));
    started_ = true;
  }
  return mode_;
}

void ClipboardHook::Stop() {
  if (mode_ == NotificationMode::kChain) s_.monitor.ChangeClipboardChain(next_viewer_);
}

void ClipboardHook::Reconnect() {
  if (mode_ == NotificationMode::kNotListening) {
    // A listener may start now (the display is back); the connections
    // made at start still hold.
    Register();
    return;
  }
  if (mode_ != NotificationMode::kChain) return;
  s_.monitor.ChangeClipboardChain(next_viewer_);
  next_viewer_ = s_.monitor.SetClipboardViewer();
}

void ClipboardHook::PassOn() {
  if (passed_on_) return;
  passed_on_ = true;
  if (mode_ == NotificationMode::kChain) s_.monitor.SendDrawClipboard(next_viewer_);
}

void ClipboardHook::OnClipboardUpdate() {
  // A repeated notification of a change already handled: only the program's
  // own write it may stand for is used up.
  if (s_.monitor.SequenceNumber() == last_sequence_) {
    s_.state.self_write = false;
    return;
  }
  last_sequence_ = s_.monitor.SequenceNumber();
  HandleChange();
}

void ClipboardHook::OnDrawClipboard() { HandleChange(); }

void ClipboardHook::OnChangeCbChain(WindowId removed, WindowId successor) {
  if (removed == next_viewer_) {
    next_viewer_ = successor;
  } else if (next_viewer_ != 0) {
    s_.monitor.SendChangeCbChain(next_viewer_, removed, successor);
  }
  // Rejoining at the head makes sure the program still hears every change.
  Reconnect();
}

void ClipboardHook::HandleChange() {
  passed_on_ = false;
  handling_change_ = true;
  ++s_.state.copy_counter;
  s_.timer.stop();

  // Runs also when the capture fails (a store error shown to the user): the
  // chain is kept whole, the timer runs again and the flags are used up, so
  // the next change is handled as usual.
  struct Finish {
    ClipboardHook& hook;
    ~Finish() {
      hook.PassOn();
      hook.s_.timer.start();
      hook.s_.state.self_write = false;
      hook.s_.state.screen_capture = false;
      hook.handling_change_ = false;
      if (hook.s_.change_handled) hook.s_.change_handled();
    }
  } finish{*this};

  CaptureRequest request;
  // Where the copy was made: a large copy reaches us a while after it was
  // made, and the user may have switched windows (to this one) meanwhile.
  if (const std::optional<ChangeOrigin> origin = s_.monitor.OriginOfChange()) {
    request.foreground = origin->window;
    request.foreground_title = origin->title;
  } else {
    request.foreground = s_.windows.ForegroundWindow();
  }
  const WindowId main_window = s_.main_window ? s_.main_window() : 0;
  request.foreground_is_main_window = request.foreground != 0 && request.foreground == main_window;
  request.browser_visible = s_.browser_visible && s_.browser_visible();
  const bool captured =
      s_.state.capture_on && !s_.state.self_write &&
      (!request.foreground_is_main_window || s_.state.screen_capture || request.browser_visible);
  if (!captured) return;
  s_.capture(request);
  if (s_.process_events) s_.process_events();
  if (s_.after_capture) s_.after_capture();
}

void SetCaptureSwitch(CaptureState& state, ClipStore& store, bool on) {
  state.capture_on = on;
  store.SetSetting("CaptureOff", on ? "0" : "1");
}

}  // namespace scrapwell
