#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "capture/capture_rules.h"
#include "clips/clip_commands.h"
#include "platform/window_id.h"

namespace scrapwell {

class BrowserPoll;
class Clipboard;
class ClipStore;
class EditCache;
class ImageCache;
class PendingClips;
class Registry;
class Sound;
class WindowSystem;
struct CaptureState;
struct Settings;

// What one capture works with. Everything is owned elsewhere (the main
// window and the program entry) and outlives the capture.
struct CaptureServices {
  Clipboard& clipboard;
  const WindowSystem& windows;
  // The system's own browser title is read from here at every capture.
  const Registry& registry;
  BrowserPoll& browser_poll;
  Sound& sound;
  ClipStore& store;
  EditCache& edit_cache;
  ImageCache& image_cache;
  CaptureState& state;
  const Settings& settings;
  // Tells the next clipboard viewer about the change (chain mode) as soon as
  // the clipboard has been read; the hook's passed-on flag is set there.
  std::function<void()> pass_on{};
  // The rules; empty: every clip goes to `default_cat_id`.
  RuleEvaluator rules{};
  qint64 default_cat_id = 0;
  CommentsPrompt ask_comments{};
  // The page shown in the program's own web browser tab; may be empty.
  std::function<QString()> embedded_browser_address{};
  // Pastes the clipboard into the window with this exact title; may be empty.
  std::function<void(const QString& title)> paste_into_window{};
  std::function<QDateTime()> now{};
  // Copies wait here, in order, while another program holds a lock on the
  // store; may be null (a lock is then an error like any other).
  PendingClips* pending = nullptr;
};

// The change the hook hands over.
struct CaptureRequest {
  // The window in front when the change was made.
  WindowId foreground = 0;
  // The copy was made in the program's own main window.
  bool foreground_is_main_window = false;
  // The program's web browser tab is showing.
  bool browser_visible = false;
  // The foreground window's title at the moment of the change, when it was
  // recorded then; else the title is read when the capture runs.
  std::optional<QString> foreground_title{};
};

// What became of a change.
struct CaptureOutcome {
  bool stored = false;
  // Not stored yet: the store is locked and the copy waits in `pending`.
  bool queued = false;
  // The store is locked and the waiting queue is full: the copy is not kept.
  bool refused = false;
  AddedClip added;
  // The stored clip is new and its payload is the text buffer's content as
  // it stands (a text clip stored at once, not appended, not a picture).
  bool payload_in_text_buffer = false;
  NewClip clip;
  QDateTime time;
};

// Turns the clipboard's current change into a clip: reads the page address
// and HTML fragment, takes the file list when one is offered, else the first
// of rich text, text, bitmap and metafile, names and sizes it, checks
// duplicates and size limits, asks the rules and stores it. A copy its owner
// marks as secret (a password) is never stored: the history would keep it in
// the clear. A text the clipboard cut at its read limit says so in the clip's
// comments, ahead of the HTML fragment.
CaptureOutcome CaptureClip(CaptureServices& services, const CaptureRequest& request);

// The address a copied text starts with, cut at its first space; empty when it
// does not start with one of the schemes (exact case).
QString AddressAtStart(const QString& name);

}  // namespace scrapwell
