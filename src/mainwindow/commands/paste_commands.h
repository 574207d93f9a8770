#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "paste/hotkey_dispatcher.h"
#include "platform/window_id.h"

class QTimer;

namespace scrapwell {

class CaretLocator;
class ClipSelection;
class Clipboard;
class FlashPasteTracker;
class PastePicker;
class CommandSet;
class HotkeyDispatcher;
class HotkeyRegistry;
class HotkeyService;
class Keyboard;
class WindowSystem;
struct CaptureState;
struct ClipSession;
struct PasteServices;

// The desktop that clips are pasted into: the system-wide hotkeys, the
// synthesised keyboard, the windows and the clipboard.
struct PastePlatform {
  HotkeyService* hotkeys = nullptr;
  Keyboard* keyboard = nullptr;
  WindowSystem* windows = nullptr;
  Clipboard* clipboard = nullptr;
  // Where the caret of the program in front is; may be null (the picker
  // then opens at the pointer or the window).
  CaretLocator* caret = nullptr;
};

// What the window's paste commands work with; everything outlives them.
struct PasteCommandsServices {
  ClipSession& session;
  CaptureState& capture_state;
  const CommandSet& commands;
  // The selected clip ("Copy Clip" of the list's pop-up).
  const ClipSelection& selection;
  // The list's rows as the next- and previous-clip hotkeys walk them.
  ClipCycling cycling;
  // The main window, never a paste target.
  std::function<WindowId()> main_window;
  // A message in the status bar.
  std::function<void(const QString&)> status;
  // The main window's twice-a-second timer: FlashPaste looks at the window
  // in front at each tick.
  QTimer& timer;
  // Hides the main window (to the tray when there is one).
  std::function<void()> hide_main_window;
  // Gives Ctrl+V to the program's own window in front.
  std::function<void()> paste_in_own_window;
};

// Clips back into other programs as the main window runs it: the hotkeys of
// the settings and of the clips (registered at start, freed at close), what
// each press does, the picker, FlashPaste's target window, the list's "Copy
// Clip", and a rule's paste into a window.
class PasteCommands : public QObject {
  Q_OBJECT

 public:
  explicit PasteCommands(PasteCommandsServices services, QObject* parent = nullptr);
  ~PasteCommands() override;

  // Registers every hotkey on `platform`; nothing when it is null or
  // incomplete (then nothing is pasted either).
  void Start(const PastePlatform* platform);
  // Frees every hotkey; no press is acted on from here on.
  void Stop();
  // Rebuilds the clips' hotkeys from the store (after their properties
  // changed); refused ones are named in the status bar.
  void RegisterClipHotkeys();
  // Frees the hotkeys of the settings (picker, next, previous, open window)
  // while the Options dialog may reassign them, and registers them again
  // from the stored settings. In between, no hotkey press does anything,
  // a clip's own neither.
  void SuspendGlobalHotkeys();
  void RegisterGlobalHotkeys();

  // Puts the clip on the clipboard (and with FlashPaste on, pastes it).
  // False when it is not on the clipboard (no clip, or the write failed).
  bool CopyClip(qint64 clip_id);
  // Pastes the clipboard into the window titled `title`.
  void PasteIntoWindow(const QString& title);
  // The picker hotkey's action.
  void RunPastePicker();
  // FlashPaste's look at the window in front, at each timer tick.
  void TrackFlashPasteTarget();
  // The window FlashPaste pastes into while it is still there; 0 if none.
  WindowId FlashPasteTarget() const;

 signals:
  void ShowMainWindowRequested();
  // The status bar's FlashPaste panel: the new target's title.
  void FlashPasteTargetChanged(const QString& status);

 private:
  bool started() const { return registry_ != nullptr; }

  PasteCommandsServices s_;
  std::unique_ptr<HotkeyRegistry> registry_;
  std::unique_ptr<PasteServices> paste_;
  HotkeyDispatcher* dispatcher_ = nullptr;
  std::unique_ptr<FlashPasteTracker> flash_paste_;
  std::unique_ptr<PastePicker> picker_;
};

}  // namespace scrapwell
