#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "capture/browser_poll.h"
#include "capture/clip_capture.h"
#include "capture/clipboard_hook.h"
#include "clips/pending_clips.h"

namespace scrapwell {

class BrowserAddressSource;
class ForegroundWatcher;
class Clipboard;
class ClipboardMonitor;
class Registry;
class ScreenGrabber;
class Sound;
class WindowSystem;

// The system services the capture runs on, made by the program entry.
struct CapturePlatform {
  ClipboardMonitor* monitor = nullptr;
  Clipboard* clipboard = nullptr;
  WindowSystem* windows = nullptr;
  // May be null where no browser serves page information.
  BrowserAddressSource* browser_address = nullptr;
  // May be null: the capture sound is then not played.
  Sound* sound = nullptr;
  // Says when the window in front changes; may be null (or not watching):
  // the window's timer then looks twice a second.
  ForegroundWatcher* foreground = nullptr;
  // Reads the desktop's picture for the screen capture commands; may be
  // null (they then report that the screen cannot be read).
  ScreenGrabber* screen_grabber = nullptr;
};

// Clipboard capture as the main window runs it: the hook on change
// notifications, the capture of each change and the browser poll on the
// window's timer.
class ClipboardCapture {
 public:
  // What the program lends the capture for its life.
  struct Window {
    CaptureState& state;
    const Settings& settings;
    ClipStore& store;
    EditCache& edit_cache;
    ImageCache& image_cache;
    const Registry& registry;
    // The window's 500 ms timer; its tick polls the browser in front.
    QTimer& timer;
    std::function<WindowId()> main_window{};
    std::function<bool()> browser_visible{};
    std::function<qint64()> default_cat_id{};
    std::function<QString()> embedded_browser_address{};
    CommentsPrompt ask_comments{};
    // What the rules decide for each new clip; empty: the default category.
    RuleEvaluator rules{};
    // Called before a change is read: the window writes back what the user
    // edited, so that a copy appended to the clip on screen builds on the
    // edit instead of being overwritten by it afterwards. May throw; the
    // capture goes on either way.
    std::function<void()> before_capture{};
    // A clip was stored; the window shows it when its category is on screen.
    std::function<void(const CaptureOutcome&)> stored{};
    // Lets waiting events run (after a capture, during an address-bar scan).
    std::function<void()> process_events{};
    // A change was captured, whether it was stored or not.
    std::function<void()> after_capture{};
    // The handling of a change has ended (see ClipboardHook).
    std::function<void()> change_handled{};
    // A lasting note for the user (copies waiting for a locked store, a
    // clipboard that cannot be watched); an empty text clears it.
    std::function<void(const QString&)> notice{};
    // Listening started after a failed start (a retry succeeded).
    std::function<void(NotificationMode)> mode_changed{};
    // Pastes the clipboard into the window of that title (a rule's target).
    std::function<void(const QString& title)> paste_into_window{};
    // How often a clipboard that cannot be watched is tried again.
    std::chrono::milliseconds listen_retry_interval{5000};
  };

  ClipboardCapture(const CapturePlatform& platform, Window window);
  ~ClipboardCapture();

  // Starts hearing of changes and polling the browser, with the clipboard
  // read limit of the settings (ClipboardLimitMB; a later change of the
  // setting holds from the next capture on). Returns the mode, so the window
  // can offer reconnecting to the chain only where there is one.
  NotificationMode Start();
  // Leaves the clipboard (the viewer chain, where there is one) and makes a
  // last attempt to store copies that wait for a lock. Raises store errors.
  void Stop();
  // The "Reconnect to Clipboard Chain" command; when the clipboard could not
  // be watched, it tries again at once.
  void Reconnect();

  ClipboardHook& hook() { return *hook_; }
  BrowserPoll& browser_poll() { return *poll_; }
  // Copies waiting for another program's lock on the store to end.
  const PendingClips& pending() const { return pending_; }
  // Stores the waiting copies once the store can be written (each tick of
  // the window's timer asks, without waiting).
  void StoreWaitingCopies();

 private:
  void CaptureChange(const CaptureRequest& request);
  void UpdateNotice();
  // After a failed start: retries until listening works, and says so.
  void RetryListening();

  CapturePlatform platform_;
  Window window_;
  std::unique_ptr<BrowserPoll> poll_;
  std::unique_ptr<ClipboardHook> hook_;
  PendingClips pending_;
  QTimer listen_retry_;
};

}  // namespace scrapwell
