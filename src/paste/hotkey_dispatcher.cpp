#include "paste/hotkey_dispatcher.h"

#include "clips/clip_session.h"
#include "paste/clip_clipboard.h"
#include "paste/key_strings.h"
#include "platform/hotkey_service.h"
#include "platform/keyboard.h"
#include "platform/window_system.h"
#include "store/error_guard.h"

namespace scrapwell {

HotkeyDispatcher::HotkeyDispatcher(PasteServices services, HotkeyService& hotkey_service,
                                   ClipCycling cycling, QObject* parent)
    : QObject(parent), s_(std::move(services)), cycling_(std::move(cycling)) {
  // An action reads the store: its errors are shown here, never unwound
  // through the hotkey service.
  connect(&hotkey_service, &HotkeyService::hotkeyPressed, this,
          Guarded([this](int id) { Dispatch(id); }));
}

void HotkeyDispatcher::Dispatch(int id) {
  if (!enabled_ || busy_) return;
  busy_ = true;
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{busy_};

  if (id == s_.hotkeys.IdOf(GlobalHotkey::kOpenWindow)) {
    emit ShowMainWindowRequested();
  } else if (id == s_.hotkeys.IdOf(GlobalHotkey::kPreviousClip)) {
    CycleClip(-1);
  } else if (id == s_.hotkeys.IdOf(GlobalHotkey::kNextClip)) {
    CycleClip(+1);
  } else if (id == s_.hotkeys.IdOf(GlobalHotkey::kPastePicker)) {
    emit PastePickerRequested();
  } else if (const std::optional<ClipHotkeyEntry> entry = s_.hotkeys.FindClipHotkey(id)) {
    RunClipAction(*entry);
  }
}

// The selected clip goes on the clipboard (and, with FlashPaste on, into
// the target window), and the selection moves one row on. The list is not
// walked round: past its ends nothing moves.
void HotkeyDispatcher::CycleClip(int step) {
  if (!cycling_.first_selected_row) return;
  const int row = cycling_.first_selected_row();
  if (row < 0) return;
  const int next = row + step;
  // Moving on from the last row: nothing at all, as the list ends there.
  if (step > 0 && next >= cycling_.row_count()) return;
  PutClipOnClipboard(s_, cycling_.clip_id_of_row(row));
  if (next >= 0) cycling_.move_selection(row, next);
}

void HotkeyDispatcher::RunClipAction(const ClipHotkeyEntry& entry) {
  // FlashPaste never pastes on its own for a clip's hotkey: the action does.
  bool& flash_paste = s_.session.settings.flash_paste;
  const bool flash_paste_was = flash_paste;
  flash_paste = false;
  const PutClipResult put = PutClipOnClipboard(s_, entry.clip_id);
  flash_paste = flash_paste_was;
  if (!put.put()) {
    // Never paste what is not the clip: a clip deleted since, or a write
    // the clipboard refused, would paste whatever the clipboard holds.
    if (s_.status && entry.action != ClipHotkeyAction::kCopy) {
      s_.status(put.outcome == PutClipResult::Outcome::kWriteFailed
                    ? QString("The clip could not be put on the clipboard: nothing was pasted.")
                    : QString("The clip of this hotkey no longer exists: nothing was pasted."));
    }
    return;
  }
  if (entry.action == ClipHotkeyAction::kCopy) return;

  const WindowId flash_target =
      flash_paste_was && s_.flash_paste_target ? s_.flash_paste_target() : 0;
  const WindowId target = flash_target != 0 ? flash_target : s_.windows.ForegroundWindow();
  if (entry.action == ClipHotkeyAction::kPaste) {
    const bool pasted = target != 0 ? PasteInto(s_, target, kPasteKeys) : false;
    if (!pasted && s_.status) {
      s_.status("The window to paste into did not come to the front: nothing was pasted.");
    }
    return;
  }
  // Typing: the clip's own text, never what the clipboard holds by now.
  s_.keyboard.ReleaseUserModifiers();
  if (target == 0 || !s_.windows.Activate(target)) {
    if (s_.status) s_.status("The window to type into did not come to the front: nothing was typed.");
    return;
  }
  TypeText(s_.keyboard, put.text);
  s_.keyboard.Sync();
}

}  // namespace scrapwell
