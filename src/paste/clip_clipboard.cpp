#include "paste/clip_clipboard.h"

#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "paste/hotkey_registry.h"
#include "paste/key_strings.h"
#include "platform/clipboard.h"
#include "platform/keyboard.h"
#include "platform/window_system.h"
#include "richtext/edit_cache.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

using Outcome = PutClipResult::Outcome;

// What goes on the clipboard for a clip of `type` with `payload`; nullopt
// for a type that goes on none. A buffer of its own reads the payload: the
// shared one may hold a capture or an edit in progress.
std::optional<ClipboardContent> ContentOf(const QString& type, const QByteArray& payload,
                                          QString* text) {
  ClipboardContent content;
  if (type == QLatin1String(kClipTypeBitmap)) {
    content.bitmap = payload;
    return content;
  }
  if (type == QLatin1String(kClipTypeMetafile)) {
    content.metafile = payload;
    return content;
  }
  EditCache buffer;
  buffer.Load(payload);
  *text = buffer.PlainText();
  if (type == QLatin1String(kClipTypeText) || type == QLatin1String(kClipTypeRtf)) {
    // A stored RTF document goes as it is; older plain payloads are made
    // into one so that rich-text programs get the same text.
    content.rich_text = payload.startsWith("{\\rtf") ? payload : buffer.StreamOut();
    content.unicode_text = *text;
    return content;
  }
  if (type == QLatin1String(kClipTypeDropFiles)) {
    content.file_drop_list = text->split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    return content;
  }
  return std::nullopt;
}

}  // namespace

PutClipResult PutClipOnClipboard(const PasteServices& services, qint64 clip_id) {
  PutClipResult result;
  ClipStore* store = services.session.store.get();
  if (!store) return result;
  const QString type = ReadClipType(*store, clip_id);
  if (type.isEmpty()) return result;
  const std::optional<ClipboardContent> content =
      ContentOf(type, store->LoadClipPayload(clip_id), &result.text);
  if (!content) {
    result.outcome = Outcome::kNotPutType;
    return result;
  }
  // Set just before the write: the change it makes is ours.
  services.state.self_write = true;
  if (!services.clipboard.Write(*content)) {
    services.state.self_write = false;
    result.outcome = Outcome::kWriteFailed;
    return result;
  }
  result.outcome = Outcome::kPut;
  if (!result.text.isNull()) services.state.last_captured_text = result.text;

  const WindowId target = services.flash_paste_target ? services.flash_paste_target() : 0;
  const WindowId main_window = services.main_window ? services.main_window() : 0;
  if (services.session.settings.flash_paste && target != 0 && target != main_window &&
      !services.windows.IsOwnWindow(target)) {
    PasteInto(services, target, kReleaseAltAndPasteKeys);
  }
  return result;
}

bool PasteInto(const PasteServices& services, WindowId target, const QString& keys) {
  if (!services.windows.Activate(target)) return false;
  ClipStore* store = services.session.store.get();
  services.hotkeys.UnregisterPastePicker();
  services.keyboard.ReleaseUserModifiers();
  SendKeyString(services.keyboard, keys);
  // The picker's hotkey is grabbed again only once the keys have reached
  // the server, or the program would catch its own Ctrl+V.
  services.keyboard.Sync();
  if (store) services.hotkeys.RegisterPastePicker(*store);
  return true;
}

}  // namespace scrapwell
