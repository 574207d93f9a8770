#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <vector>

#include "store/recent_clips.h"

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace scrapwell {

class CommandSet;
struct ClipSession;
struct MainState;

// What the tray works with; everything outlives it.
struct TrayServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // The main window, hidden to the tray and shown again.
  QWidget& window;
  // The tray menu (`pop1`).
  QMenu& menu;
  // Puts a clip on the clipboard (and with FlashPaste on, pastes it).
  std::function<void(qint64 clip_id)> copy_clip;
  // Brings the main window to the front (the same as a second start).
  std::function<void()> show_window;
  // Whether a tray is there to take the icon; replaced by tests.
  std::function<bool()> tray_available{};
};

// The tray icon and its menu, and the rules that hide the main window to the
// tray and show it again. Without a tray to hold the icon (no tray host on
// this desktop) the window is minimised instead of hidden, so it can always
// be reached.
class Tray : public QObject {
  Q_OBJECT

 public:
  explicit Tray(TrayServices services, QObject* parent = nullptr);
  ~Tray() override;

  // Shows the icon; from the first activation on it stays.
  void ShowIcon();
  // The icon is shown and a tray holds it.
  bool TrayAvailable() const;
  void set_tray_available(std::function<bool()> available) {
    s_.tray_available = std::move(available);
  }

  // "&Hide Scrapwell": nothing when hidden already.
  void HideToTray();
  // A click on the icon: the window shown, in front, on a screen.
  void ShowFromTray();
  // The first menu item: shows or hides; nothing while a dialog is open.
  void ToggleShown();
  // The first item reads "Show Scrapwell" while the window is hidden and
  // "Hide Scrapwell" otherwise.
  void UpdateShowCaption();
  // "Copy Clip ...": the newest clips, Trash included, names cut to 70
  // characters, at the mouse pointer.
  void ShowRecentClipsMenu(QPoint at);
  void FillRecentClipsMenu(const std::vector<RecentClip>& clips);

  QSystemTrayIcon* TrayIcon1 = nullptr;
  QMenu* popClips = nullptr;

 private:
  TrayServices s_;
};

}  // namespace scrapwell
