#pragma once

#include <QString>

#include "paste/paste_services.h"

namespace scrapwell {

struct PutClipResult {
  enum class Outcome {
    kPut,         // the clip is on the clipboard
    kNoSuchClip,  // nothing was put
    kNotPutType,  // a type that goes on no clipboard: nothing was put
    kWriteFailed  // the clipboard refused it: nothing was put
  };
  Outcome outcome = Outcome::kNoSuchClip;
  // The clip's text, for text-like clips (what typing it sends).
  QString text;
  bool put() const { return outcome == Outcome::kPut; }
};

// Puts the stored clip `clip_id` on the clipboard in the form of its type:
// "Text" and "RTF" as rich text with its plain text, "Drop Files" as the
// file list of its lines, "Bitmap" and "Metafile" as the picture. The
// change this makes is not captured (the self-write flag is set for it,
// and cleared again when the write fails, so the user's next copy is not
// taken for it). A text-like clip becomes the last captured text. With
// FlashPaste on and a target window set, the clip is then pasted there.
PutClipResult PutClipOnClipboard(const PasteServices& services, qint64 clip_id);

// Brings `target` to the front and sends Ctrl+V to it once it is there,
// with the picker's hotkey (often Ctrl+V itself) freed meanwhile. False,
// sending nothing, when the window did not come to the front.
bool PasteInto(const PasteServices& services, WindowId target, const QString& keys);

}  // namespace scrapwell
