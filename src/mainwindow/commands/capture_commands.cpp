/*
 * Connects the window's capture commands and owns the running ClipboardCapture. Start builds it
 * from the session's store, caches and settings, and from the shared CaptureState that "Capture
 * On" and "Append Clips" toggle. The capture's hooks are turned into this object's signals, so the
 * window reacts without knowing the capture. Start must come before Reconnect or Capturing do
 * anything, and Stop ends it. The reconnect menu items follow the notification mode, both at Start
 * and whenever the capture reports a new mode.
 */
#include "mainwindow/commands/capture_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include "capture/clipboard_capture.h"
#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"

namespace scrapwell {

CaptureCommands::CaptureCommands(CaptureCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  using C = Command;
  s_.commands.OnTriggered(C::mnuCapOn, this, [this] { mnuCapOnClick(); });
  s_.commands.OnTriggered(C::mnuAppend, this, [this] { mnuAppendClick(); });
  s_.commands.OnTriggered(C::ReconnecttoClipboardChain1, this,
                          [this] { ReconnecttoClipboardChain1Click(); });
}

CaptureCommands::~CaptureCommands() = default;

void CaptureCommands::Start(const CapturePlatform* platform, const Registry* registry) {
  // Stays kListener when no capture starts, so ShowReconnect below hides the reconnect items in
  // that case.
  NotificationMode mode = NotificationMode::kListener;
  ClipSession& session = s_.session;
  if (session.store && session.store->read_only()) {
    // Nothing could be stored: capture stays off and cannot be turned on.
    s_.capture_state.capture_on = false;
    s_.commands.SetChecked(Command::mnuCapOn, false);
    s_.commands[Command::mnuCapOn].setEnabled(false);
  } else if (platform && platform->monitor && platform->clipboard && platform->windows &&
             registry && session.store) {
    ClipboardCapture::Window window{
        s_.capture_state,    session.settings, *session.store, session.edit_cache,
        session.image_cache, *registry,        s_.timer};
    // The application window of other systems is this main window here.
    window.main_window = s_.main_window;
    window.browser_visible = s_.browser_visible;
    window.embedded_browser_address = s_.embedded_browser_address;
    // Read at each capture, so a default category changed later is used; toLongLong gives 0 for
    // text that is not a number.
    window.default_cat_id = [this] { return s_.session.categories.default_cat_id.toLongLong(); };
    window.before_capture = [this] { emit AboutToCapture(); };
    window.stored = [this](const CaptureOutcome& outcome) { emit ClipStored(outcome); };
    window.after_capture = [this] { emit ChangeCaptured(); };
    window.change_handled = [this] { emit ChangeHandled(); };
    window.notice = [this](const QString& text) { emit Notice(text); };
    window.process_events = [] { QCoreApplication::processEvents(); };
    // Later mode changes reach the menu through the same path as the first mode.
    window.mode_changed = [this](NotificationMode now) { ShowReconnect(now); };
    window.paste_into_window = s_.paste_into_window;
    window.rules = s_.rules;
    window.ask_comments = s_.ask_comments;
    capture_ = std::make_unique<ClipboardCapture>(*platform, std::move(window));
    mode = capture_->Start();
    // The timer starts only once the capture is running, after Start has reported its mode.
    s_.timer.start();
  }
  ShowReconnect(mode);
}

void CaptureCommands::ShowReconnect(NotificationMode mode) {
  // Reconnecting has a meaning in a viewer chain, and where the clipboard
  // could not be watched at all: the user can then try again at once.
  const bool offered = mode != NotificationMode::kListener;
  s_.commands[Command::ReconnecttoClipboardChain1].setVisible(offered);
  s_.commands[Command::ReconnecttoClipboardChain1].setEnabled(offered);
  s_.commands[Command::ReconnectSeparator1].setVisible(offered);
}

bool CaptureCommands::Capturing() const { return capture_ && capture_->hook().handling_change(); }

void CaptureCommands::Stop() {
  // Gone at the end of this, also when its last write fails.
  const std::unique_ptr<ClipboardCapture> capture = std::move(capture_);
  if (capture) capture->Stop();
}

void CaptureCommands::mnuCapOnClick() {
  if (!s_.session.store) return;
  // SetCaptureSwitch flips the flag through the store; the check mark then shows whatever flag it
  // left.
  SetCaptureSwitch(s_.capture_state, *s_.session.store, !s_.capture_state.capture_on);
  s_.commands.SetChecked(Command::mnuCapOn, s_.capture_state.capture_on);
}

void CaptureCommands::mnuAppendClick() {
  s_.capture_state.append_mode = !s_.capture_state.append_mode;
  s_.commands.SetChecked(Command::mnuAppend, s_.capture_state.append_mode);
}

void CaptureCommands::ReconnecttoClipboardChain1Click() {
  // Does nothing before a successful Start or after Stop.
  if (capture_) capture_->Reconnect();
}

}  // namespace scrapwell
