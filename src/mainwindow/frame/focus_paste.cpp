#include "mainwindow/frame/focus_paste.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace scrapwell {

void PasteIntoFocusWidget() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  const QString ctrl_v(QChar(0x16));
  // A widget that handles Ctrl+V itself says so when asked first, the way
  // Qt asks before it looks at the shortcuts.
  QKeyEvent override_check(QEvent::ShortcutOverride, Qt::Key_V, Qt::ControlModifier, ctrl_v);
  override_check.ignore();
  QApplication::sendEvent(focus, &override_check);
  if (!override_check.isAccepted()) {
    const QKeySequence keys(Qt::CTRL | Qt::Key_V);
    for (QWidget* at = focus; at; at = at->parentWidget()) {
      for (QAction* action : at->actions()) {
        if (action->isEnabled() && action->shortcuts().contains(keys)) {
          action->trigger();
          return;
        }
      }
    }
  }
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, ctrl_v);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, ctrl_v);
  QApplication::sendEvent(focus, &release);
}

}  // namespace scrapwell
