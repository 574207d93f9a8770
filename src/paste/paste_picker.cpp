#include "paste/paste_picker.h"

#include "clips/clip_session.h"
#include "paste/clip_clipboard.h"
#include "paste/hotkey_registry.h"
#include "paste/key_strings.h"
#include "paste/popup_placement.h"
#include "paste/tfrm_ctrlv.h"
#include "platform/caret_locator.h"
#include "platform/window_system.h"
#include "richtext/text_payload.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// "Item Preview" shows the beginning of a clip's text, read without the rest.
constexpr qint64 kPreviewBytes = 64 * 1024;
constexpr int kPreviewCharacters = 500;

QString PreviewText(ClipStore& store, qint64 clip_id) {
  const QString type = ReadClipType(store, clip_id);
  if (type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile)) {
    return "(a picture)";
  }
  return PayloadPlainText(store.LoadClipPayloadStart(clip_id, kPreviewBytes).bytes)
      .left(kPreviewCharacters);
}

}  // namespace

PastePicker::PastePicker(PastePickerServices services) : s_(std::move(services)) {}

PastePicker::~PastePicker() {
  if (!run_->open) return;
  run_->abandoned = true;
  if (run_->popup) run_->popup->reject();
}

void PastePicker::Run() {
  const PasteServices& paste = s_.paste;
  ClipStore* store = paste.session.store.get();
  if (run_->open || !store) return;
  const WindowId front = paste.windows.ForegroundWindow();
  const WindowId main_window = paste.main_window ? paste.main_window() : 0;
  // The hotkey holds the keys (often Ctrl+V itself) even inside this
  // program; its own windows get them as if nothing held them.
  if (front != 0 && (front == main_window || paste.windows.IsOwnWindow(front))) {
    if (s_.paste_in_own_window) s_.paste_in_own_window();
    return;
  }

  // While the popup is open its keys are the list's, never the hotkey's.
  paste.hotkeys.UnregisterPastePicker();
  const Settings& settings = paste.session.settings;
  std::optional<qint64> left_out;
  if (settings.ShowTrash != "1") left_out = paste.session.categories.trash_cat_id.toLongLong();
  const std::vector<RecentClip> clips = ReadRecentClips(*store, settings.NumClips, left_out);
  // Held here: the picker itself may be gone when the popup closes.
  const std::shared_ptr<RunState> run = run_;
  if (!clips.empty()) PickAndPaste(clips, front);
  if (run->abandoned) return;
  if (ClipStore* open_store = paste.session.store.get()) {
    paste.hotkeys.RegisterPastePicker(*open_store);
  }
}

void PastePicker::PickAndPaste(const std::vector<RecentClip>& clips, WindowId typed_in) {
  const PasteServices& paste = s_.paste;
  TfrmCTRLV popup;
  popup.SetClips(clips, s_.row_icon);
  ClipStore* store = paste.session.store.get();
  popup.set_preview([store](qint64 clip_id) { return PreviewText(*store, clip_id); });

  // Asked before the popup takes the focus: the caret is where the focused
  // text of that program is.
  std::optional<QRect> caret;
  if (s_.caret && typed_in != 0) caret = s_.caret->CaretRect(typed_in, kCaretBudget);
  const QPoint pointer = s_.pointer_position ? s_.pointer_position() : QPoint();
  const QPoint anchor = PickerAnchor(caret, pointer, paste.windows.WindowRect(typed_in));
  const QRect work_area = s_.work_area ? s_.work_area(anchor) : QRect();
  popup.move(KeptInside(anchor, popup.size(), work_area));

  if (s_.hide_main_window) s_.hide_main_window();
  const std::shared_ptr<RunState> run = run_;
  run->open = true;
  run->popup = &popup;
  // Activated as a pager would: the window manager gives the focus to the
  // popup of a program that is not in front.
  popup.set_on_shown([&popup, &windows = paste.windows] { windows.Activate(popup.winId()); });
  if (s_.on_popup) s_.on_popup(popup);
  const bool accepted = popup.exec() == QDialog::Accepted;
  run->open = false;
  run->popup = nullptr;
  // The program ended while the popup was open: nothing more to do, and
  // nothing left to do it with.
  if (run->abandoned) return;
  const qint64 clip_id = accepted ? popup.SelectedClipId() : 0;
  if (clip_id == 0) return;

  const PutClipResult put = PutClipOnClipboard(paste, clip_id);
  if (!put.put()) {
    // Never paste what is not the clip chosen.
    if (paste.status)
      paste.status("The clip chosen could not be put on the clipboard: nothing was pasted.");
    return;
  }
  // With FlashPaste on and its window still there, the clip went there.
  const bool flash_pasted = paste.session.settings.flash_paste && paste.flash_paste_target &&
                            paste.flash_paste_target() != 0;
  if (flash_pasted) return;
  if (typed_in == 0 || !PasteInto(paste, typed_in, kPasteKeys)) {
    if (paste.status) {
      paste.status(
          "The window to paste into did not come to the front: the clip is on the clipboard.");
    }
  }
}

}  // namespace scrapwell
