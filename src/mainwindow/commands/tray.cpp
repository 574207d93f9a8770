#include "mainwindow/commands/tray.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/common/screen_position.h"
#include "mainwindow/common/theme_icon.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

constexpr int kMenuNameLength = 70;

// The tray item can be used exactly when the window's item can.
void FollowEnabled(QAction& tray, QAction& window, QObject* context) {
  tray.setEnabled(window.isEnabled());
  QObject::connect(&window, &QAction::enabledChanged, context,
                   [&tray](bool enabled) { tray.setEnabled(enabled); });
}

// A switch of the window's menus shown in the tray menu too: one state, two
// check marks.
void MirrorSwitch(const CommandSet& commands, Command tray_item, Command window_item,
                  QObject* context) {
  QAction& tray = commands[tray_item];
  QAction& window = commands[window_item];
  FollowEnabled(tray, window, context);
  tray.setChecked(window.isChecked());
  QObject::connect(&window, &QAction::toggled, context,
                   [&tray](bool checked) { tray.setChecked(checked); });
  // The window's item runs the switch; the tray's own mark follows it.
  commands.OnTriggered(tray_item, context, [&tray, &window] {
    tray.setChecked(window.isChecked());
    window.trigger();
  });
}

// A tray item that runs a command of the window's menus.
void Forward(const CommandSet& commands, Command tray_item, Command window_item, QObject* context) {
  FollowEnabled(commands[tray_item], commands[window_item], context);
  commands.OnTriggered(tray_item, context,
                       [&commands, window_item] { commands[window_item].trigger(); });
}

}  // namespace

Tray::Tray(TrayServices services, QObject* parent) : QObject(parent), s_(std::move(services)) {
  if (!s_.tray_available)
    s_.tray_available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  TrayIcon1 = new QSystemTrayIcon(ProgramIcon(), this);
  TrayIcon1->setObjectName("TrayIcon1");
  TrayIcon1->setToolTip("Scrapwell");
  TrayIcon1->setContextMenu(&s_.menu);
  connect(TrayIcon1, &QSystemTrayIcon::activated, this,
          Guarded([this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
              ShowFromTray();
            }
          }));
  // The caption is set as the menu opens, whichever button opened it.
  connect(&s_.menu, &QMenu::aboutToShow, this, [this] { UpdateShowCaption(); });
  popClips = new QMenu(&s_.window);
  popClips->setObjectName("popClips");

  using C = Command;
  const CommandSet& commands = s_.commands;
  commands.OnTriggered(C::ShowScrapwell1, this, [this] { ToggleShown(); });
  commands.OnTriggered(C::RecentClips1, this, [this] { ShowRecentClipsMenu(QCursor::pos()); });
  commands.OnTriggered(C::mnuHide, this, [this] { HideToTray(); });
  MirrorSwitch(commands, C::popCapOn, C::mnuCapOn, this);
  MirrorSwitch(commands, C::popFlashPaste, C::mnuFlashPaste, this);
  Forward(commands, C::Options1, C::Options2, this);
  Forward(commands, C::CaptureScreen1, C::ScreenCapture1, this);
  Forward(commands, C::CaptureScreenArea1, C::CaptureScreenArea2, this);
  Forward(commands, C::ExitScrapwell1, C::mnuExit, this);
}

Tray::~Tray() = default;

void Tray::ShowIcon() { TrayIcon1->show(); }

bool Tray::TrayAvailable() const { return TrayIcon1->isVisible() && s_.tray_available(); }

void Tray::HideToTray() {
  if (s_.state.hidden) return;
  if (!TrayAvailable()) {
    // Hidden, the window could not be reached again: the taskbar keeps it.
    s_.window.showMinimized();
    return;
  }
  s_.window.hide();
  s_.state.hidden = true;
}

void Tray::ShowFromTray() {
  if (s_.show_window) s_.show_window();
  // A screen unplugged since may have taken the window's place with it.
  MoveOntoAScreen(s_.window);
  s_.state.hidden = false;
}

void Tray::ToggleShown() {
  // The about box or the options are open over the window.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) return;
  if (s_.state.hidden) {
    ShowFromTray();
  } else {
    HideToTray();
  }
}

void Tray::UpdateShowCaption() {
  s_.commands[Command::ShowScrapwell1].setText(s_.state.hidden ? "Show Scrapwell"
                                                               : "Hide Scrapwell");
}

void Tray::FillRecentClipsMenu(const std::vector<RecentClip>& clips) {
  popClips->clear();
  for (const RecentClip& clip : clips) {
    const qint64 id = clip.id;
    // Plain text, never a mnemonic: a name's "&" is shown as it is.
    QString caption = clip.name.left(kMenuNameLength);
    caption.replace('&', "&&");
    QAction* item = popClips->addAction(caption);
    item->setData(id);
    connect(item, &QAction::triggered, this, Guarded([this, id] {
              if (s_.copy_clip) s_.copy_clip(id);
            }));
  }
}

void Tray::ShowRecentClipsMenu(QPoint at) {
  ClipStore* store = s_.session.store.get();
  if (!store) return;
  FillRecentClipsMenu(ReadRecentClips(*store, s_.session.settings.NumClips, std::nullopt));
  if (!popClips->isEmpty()) popClips->popup(at);
}

}  // namespace scrapwell
