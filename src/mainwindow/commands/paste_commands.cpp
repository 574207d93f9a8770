/*
 * PasteCommands connects the main window to a desktop's hotkeys, keyboard, windows and clipboard
 * so clips can be pasted into other programs. Start builds a HotkeyRegistry, PasteServices,
 * FlashPasteTracker, PastePicker and HotkeyDispatcher in that order, each built from the ones
 * before it, and Stop frees them in reverse. Whether the object counts as started depends only on
 * registry_ being set, so the commands check started() and do nothing before Start succeeds or
 * after Stop. The shared timer drives the FlashPaste tracker, and PasteServices reads the
 * tracker's target back through a callback.
 */
#include "mainwindow/commands/paste_commands.h"

#include <QCursor>
#include <QTimer>

#include "clips/clip_session.h"
#include "mainwindow/common/clip_selection.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/common/screen_position.h"
#include "mainwindow/common/shared_images.h"
#include "mainwindow/list/clip_list_model.h"
#include "paste/clip_clipboard.h"
#include "paste/flash_paste_tracker.h"
#include "paste/hotkey_dispatcher.h"
#include "paste/hotkey_registry.h"
#include "paste/paste_picker.h"
#include "paste/paste_services.h"
#include "paste/window_paste.h"
#include "platform/caret_locator.h"
#include "store/error_guard.h"

namespace scrapwell {

PasteCommands::PasteCommands(PasteCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  // The selected id is read when the command fires, not now; an id of 0 makes CopyClip return
  // false.
  s_.commands.OnTriggered(Command::popCopyClip, this,
                          [this] { CopyClip(s_.selection.SelectedClipId()); });
  // Connected before the capture's own tick handler, so FlashPaste looks
  // first.
  connect(&s_.timer, &QTimer::timeout, this, Guarded([this] { TrackFlashPasteTarget(); }));
}

PasteCommands::~PasteCommands() { Stop(); }

void PasteCommands::Start(const PastePlatform* platform) {
  // All four platform services and the store must exist. A second Start is ignored because
  // started() is already true, so the hotkeys are never registered twice.
  if (started() || !platform || !platform->hotkeys || !platform->keyboard || !platform->windows ||
      !platform->clipboard || !s_.session.store) {
    return;
  }
  registry_ = std::make_unique<HotkeyRegistry>(*platform->hotkeys);
  // The target callback reads flash_paste_ when it is called, so it may be handed over before the
  // tracker exists; until then FlashPasteTarget returns 0.
  paste_ = std::make_unique<PasteServices>(PasteServices{
      s_.session, s_.capture_state, *platform->clipboard, *platform->keyboard, *platform->windows,
      *registry_, s_.main_window, [this] { return FlashPasteTarget(); }, s_.status});
  flash_paste_ = std::make_unique<FlashPasteTracker>(*platform->windows, s_.main_window);
  PastePickerServices picker{*paste_, platform->caret};
  picker.pointer_position = [] { return QCursor::pos(); };
  picker.work_area = &WorkAreaAt;
  picker.hide_main_window = s_.hide_main_window;
  picker.paste_in_own_window = s_.paste_in_own_window;
  picker.row_icon = [](const RecentClip& clip) {
    ClipRow row;
    row.type = clip.type;
    row.url = clip.url;
    return SharedImage(ClipRowIcon(row));
  };
  picker_ = std::make_unique<PastePicker>(std::move(picker));
  // Parented to this but deleted explicitly in Stop, before paste_ goes, so no press reaches freed
  // PasteServices.
  dispatcher_ = new HotkeyDispatcher(*paste_, *platform->hotkeys, s_.cycling, this);
  connect(dispatcher_, &HotkeyDispatcher::ShowMainWindowRequested, this,
          &PasteCommands::ShowMainWindowRequested);
  // Queued: the popup's own event loop runs outside the hotkey's handling.
  connect(dispatcher_, &HotkeyDispatcher::PastePickerRequested, this,
          Guarded([this] { RunPastePicker(); }), Qt::QueuedConnection);
  registry_->RegisterPastePicker(*s_.session.store);
  // The first picker should find the caret as fast as the later ones.
  if (platform->caret && s_.session.settings.PastePicker == "1") platform->caret->Prepare();
  registry_->RegisterNextPreviousAndOpen(*s_.session.store);
  RegisterClipHotkeys();
}

void PasteCommands::Stop() {
  if (!started()) return;
  // The order matters: the dispatcher and picker hold on to *paste_, so they go first. The
  // registry goes last, and resetting it makes started() false.
  delete dispatcher_;
  dispatcher_ = nullptr;
  picker_.reset();
  flash_paste_.reset();
  paste_.reset();
  registry_.reset();  // frees every hotkey it holds
}

void PasteCommands::SuspendGlobalHotkeys() {
  if (!started()) return;
  // The clips' own hotkeys stay registered (a dialog may not change them)
  // but their presses are left alone until the hotkeys are back.
  dispatcher_->SetEnabled(false);
  registry_->UnregisterPastePicker();
  registry_->UnregisterGlobalHotkeys();
}

void PasteCommands::RegisterGlobalHotkeys() {
  if (!started()) return;
  // Re-enabled even without a store, so the clips' own hotkeys answer again; only the settings'
  // hotkeys need the store.
  dispatcher_->SetEnabled(true);
  if (!s_.session.store) return;
  registry_->RegisterPastePicker(*s_.session.store);
  registry_->RegisterNextPreviousAndOpen(*s_.session.store);
}

void PasteCommands::RegisterClipHotkeys() {
  if (!started() || !s_.session.store) return;
  const QStringList refused = registry_->RegisterClipHotkeys(*s_.session.store);
  // Another program holds these: say why they do nothing.
  if (!refused.isEmpty() && s_.status) {
    s_.status(QString("Hotkeys held by another program, so they do nothing here: %1")
                  .arg(refused.join(QLatin1String(", "))));
  }
}

bool PasteCommands::CopyClip(qint64 clip_id) {
  if (!started() || clip_id == 0) return false;
  // Success only when put() reports that the clip reached the clipboard; otherwise the status bar
  // says why nothing happened.
  if (PutClipOnClipboard(*paste_, clip_id).put()) return true;
  if (s_.status) s_.status("The clip could not be put on the clipboard.");
  return false;
}

void PasteCommands::PasteIntoWindow(const QString& title) {
  if (started()) scrapwell::PasteIntoWindow(*paste_, title);
}

void PasteCommands::RunPastePicker() {
  if (started()) picker_->Run();
}

void PasteCommands::TrackFlashPasteTarget() {
  if (!started()) return;
  const bool on = s_.session.settings.flash_paste;
  // The signal fires only when the target window changes, not on every tick.
  if (flash_paste_->Tick(on) == FlashPasteTracker::TickResult::kTargetChanged) {
    emit FlashPasteTargetChanged(flash_paste_->StatusText());
  }
}

WindowId PasteCommands::FlashPasteTarget() const {
  // Before Start and after Stop there is no tracker, and 0 stands for no target.
  return flash_paste_ ? flash_paste_->LiveTarget() : 0;
}

}  // namespace scrapwell
