#pragma once

#include <QString>
#include <functional>

class QObject;

namespace scrapwell {

struct CaptureOutcome;
struct MainParts;
struct MainState;

// What the frame itself does when a part reports something.
struct FrameReactions {
  std::function<void(int panel, const QString& text)> set_status_text;
  // "Empty Trash" on or off.
  std::function<void(bool enabled)> enable_empty_trash;
  // The full-pane view toggled.
  std::function<void()> full_pane;
  // A capture stored a clip.
  std::function<void(const CaptureOutcome& outcome)> show_captured_clip;
  // The main window is asked for (a hotkey).
  std::function<void()> show_main_window;
  // A clipboard change has been handled to the end.
  std::function<void()> change_handled;
};

// Connects what each part reports to the parts and the frame that act on
// it; `frame` is the receivers' context. Handlers that can reach the store
// run through the error guard.
void ConnectParts(const MainParts& parts, MainState& state, QObject& frame,
                  const FrameReactions& reactions);

}  // namespace scrapwell
