#include "capture/clipboard_capture.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include "platform/clipboard.h"
#include "platform/foreground_watcher.h"
#include "platform/internet_explorer_title.h"
#include "platform/sound.h"
#include "store/error_guard.h"
#include "store/settings.h"

namespace scrapwell {
namespace {

// The window's timer ticks this often while it polls.
constexpr int kTickInterval = 500;
// A tick follows a change of the window in front this soon, so that a burst
// of changes (a title set twice) makes one tick.
constexpr int kTickAfterChange = 20;

}  // namespace

static_assert(qint64(kDefaultClipboardLimitMB) << 20 == kDefaultClipboardReadLimit,
              "the setting's default is the platform's");

ClipboardCapture::ClipboardCapture(const CapturePlatform& platform, Window window)
    : platform_(platform), window_(std::move(window)) {
  // The system browser's title is read once for the poll; each capture reads
  // it again.
  poll_ = std::make_unique<BrowserPoll>(*platform_.windows, platform_.browser_address,
                                        InternetExplorerTitle(window_.registry),
                                        window_.process_events);
  ClipboardHook::Services services{*platform_.monitor, *platform_.windows, window_.state,
                                   window_.timer};
  services.main_window = window_.main_window;
  services.browser_visible = window_.browser_visible;
  services.capture = [this](const CaptureRequest& request) { CaptureChange(request); };
  services.process_events = window_.process_events;
  services.after_capture = window_.after_capture;
  services.change_handled = window_.change_handled;
  hook_ = std::make_unique<ClipboardHook>(std::move(services));
  listen_retry_.setInterval(window_.listen_retry_interval);
  QObject::connect(&listen_retry_, &QTimer::timeout, hook_.get(), [this] { RetryListening(); });
}

ClipboardCapture::~ClipboardCapture() = default;

NotificationMode ClipboardCapture::Start() {
  platform_.clipboard->SetReadLimit(window_.settings.ClipboardLimitBytes());
  const NotificationMode mode = hook_->Start();
  // Connected after any earlier tick handler (the FlashPaste tracking), so the
  // poll runs last in each tick.
  QObject::connect(&window_.timer, &QTimer::timeout, hook_.get(), Guarded([this] {
    StoreWaitingCopies();
    const WindowId main_window = window_.main_window ? window_.main_window() : 0;
    poll_->Tick(main_window, window_.settings.AltIE);
    // Copies that wait for a lock are tried twice a second until stored.
    if (window_.timer.isSingleShot() && !pending_.empty()) window_.timer.start(kTickInterval);
  }));
  // Where the window system tells when the window in front (or its title)
  // changes, the timer ticks once after each such change and after each
  // capture, instead of waking the program twice a second for nothing.
  if (platform_.foreground && platform_.foreground->Watching()) {
    window_.timer.setSingleShot(true);
    QObject::connect(platform_.foreground, &ForegroundWatcher::Changed, hook_.get(), [this] {
      // A capture stops the timer and starts it again at its end.
      if (!hook_->handling_change()) window_.timer.start(kTickAfterChange);
    });
  }
  if (mode == NotificationMode::kNotListening) {
    // Nothing would be captured, and nothing else would show it.
    listen_retry_.start();
    UpdateNotice();
  }
  return mode;
}

void ClipboardCapture::Stop() {
  hook_->Stop();
  // A last try, waiting as long as any write may, for copies that still
  // wait for another program's lock.
  if (!pending_.empty()) pending_.WriteWaiting(window_.store);
}

void ClipboardCapture::Reconnect() {
  if (hook_->mode() == NotificationMode::kNotListening) {
    RetryListening();
  } else {
    hook_->Reconnect();
  }
}

void ClipboardCapture::RetryListening() {
  hook_->Reconnect();
  if (hook_->mode() == NotificationMode::kNotListening) return;
  listen_retry_.stop();
  UpdateNotice();
  if (window_.mode_changed) window_.mode_changed(hook_->mode());
}

void ClipboardCapture::CaptureChange(const CaptureRequest& request) {
  // A failed write-back is reported and must not cost the copy.
  if (window_.before_capture) RunGuarded(window_.before_capture);
  // A changed setting reaches the clipboard for the changes fetched next.
  platform_.clipboard->SetReadLimit(window_.settings.ClipboardLimitBytes());
  // Without a sound device the capture is silent, never an error.
  struct NoSound : Sound {
    bool PlayFile(const QString&) override { return false; }
  } no_sound;
  CaptureServices services{*platform_.clipboard,
                           *platform_.windows,
                           window_.registry,
                           *poll_,
                           platform_.sound ? *platform_.sound : static_cast<Sound&>(no_sound),
                           window_.store,
                           window_.edit_cache,
                           window_.image_cache,
                           window_.state,
                           window_.settings};
  services.pass_on = [this] { hook_->PassOn(); };
  services.default_cat_id = window_.default_cat_id ? window_.default_cat_id() : 0;
  services.ask_comments = window_.ask_comments;
  services.rules = window_.rules;
  services.paste_into_window = window_.paste_into_window;
  services.embedded_browser_address = window_.embedded_browser_address;
  services.now = [] { return QDateTime::currentDateTime(); };
  services.pending = &pending_;
  const CaptureOutcome outcome = CaptureClip(services, request);
  if (outcome.stored && window_.stored) window_.stored(outcome);
  if (outcome.queued || outcome.refused) UpdateNotice();
}

void ClipboardCapture::StoreWaitingCopies() {
  if (pending_.empty() || !window_.store.WritableNow()) return;
  for (const WrittenClip& written : pending_.WriteWaiting(window_.store)) {
    CaptureOutcome outcome;
    outcome.stored = true;
    outcome.added = {written.clip_id, /*inserted=*/true};
    outcome.clip = written.clip;
    if (window_.stored) window_.stored(outcome);
  }
  UpdateNotice();
}

void ClipboardCapture::UpdateNotice() {
  if (!window_.notice) return;
  QStringList notes;
  if (hook_->mode() == NotificationMode::kNotListening) {
    notes.append(
        "Copies are not being captured: the clipboard cannot be watched. Trying again every "
        "few seconds; \"Reconnect to Clipboard Chain\" in the Help menu tries at once.");
  }
  if (!pending_.empty()) {
    QString note = QString(
                       "The clip database is in use by another program: %1 copies wait and are "
                       "stored when it is free.")
                       .arg(pending_.size());
    if (pending_.refused() > 0) {
      note += QString(" %1 copies could not be kept.").arg(pending_.refused());
    }
    notes.append(note);
  }
  window_.notice(notes.join(' '));
}

}  // namespace scrapwell
