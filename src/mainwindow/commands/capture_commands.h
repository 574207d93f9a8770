#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "capture/clip_capture.h"
#include "capture/clipboard_hook.h"
#include "platform/window_id.h"

class QTimer;

namespace scrapwell {

class ClipboardCapture;
class CommandSet;
class Registry;
struct CapturePlatform;
struct CaptureState;
struct ClipSession;

// What the window's capture commands work with; everything outlives them.
struct CaptureCommandsServices {
  ClipSession& session;
  CaptureState& capture_state;
  const CommandSet& commands;
  // The window's 500 ms timer; its tick polls the browser in front.
  QTimer& timer;
  // The main window: copies made there are not captured.
  std::function<WindowId()> main_window;
  // Pastes the clipboard into the window of that title (a rule's target);
  // may be empty.
  std::function<void(const QString& title)> paste_into_window{};
  // What the rules decide for each new clip; empty: the default category.
  RuleEvaluator rules{};
  // The comments prompt of a rule that asks for comments.
  CommentsPrompt ask_comments{};
  // The viewer's "Web Browser" tab is in front (a copy made there is
  // captured), and the address of its page; both may be empty.
  std::function<bool()> browser_visible{};
  std::function<QString()> embedded_browser_address{};
};

// Clipboard capture as the main window runs it: started once the category
// tree is loaded, stopped at close, and the commands "Capture On", "Append
// Clips" and "Reconnect to Clipboard Chain".
class CaptureCommands : public QObject {
  Q_OBJECT
 public:
  explicit CaptureCommands(CaptureCommandsServices services, QObject* parent = nullptr);
  ~CaptureCommands() override;

  // Starts capturing on `platform` (nothing when it or `registry` is null or
  // incomplete) and the window's timer.
  void Start(const CapturePlatform* platform, const Registry* registry);
  // No change is captured from here on.
  void Stop();
  // The running capture; null before Start and after Stop.
  ClipboardCapture* capture() { return capture_.get(); }
  // True while a clipboard change is being handled.
  bool Capturing() const;

  void mnuCapOnClick();
  void mnuAppendClick();
  void ReconnecttoClipboardChain1Click();

 signals:
  // A change is about to be captured: unsaved edits go to the store first.
  void AboutToCapture();
  // A clip was stored; the window shows it when its category is on screen.
  void ClipStored(const CaptureOutcome& outcome);
  // A change was captured, stored or not.
  void ChangeCaptured();
  // The handling of a change has ended.
  void ChangeHandled();
  // A lasting note for the status bar; empty text clears it.
  void Notice(const QString& text);

 private:
  void ShowReconnect(NotificationMode mode);

  CaptureCommandsServices s_;
  std::unique_ptr<ClipboardCapture> capture_;
};

}  // namespace scrapwell
