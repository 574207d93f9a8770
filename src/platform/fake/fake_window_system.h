#pragma once

#include <QList>

#include "platform/window_system.h"

namespace scrapwell {

// Windows a test lays out: texts, classes, executables, parents and which one
// is in front. Top-level windows are listed in the order they were added
// (the first added is the topmost).
class FakeWindowSystem : public WindowSystem {
 public:
  struct Window {
    WindowId id = 0;
    QString text{};
    QString class_name{};
    QString executable{};
    WindowId parent = 0;
    bool own = false;
  };

  // Adds a window; its id is taken from `window.id` or made up when 0.
  WindowId Add(Window window);
  void set_foreground(WindowId window) { foreground_ = window; }
  void SetText(WindowId window, const QString& text);

  WindowId ForegroundWindow() const override { return foreground_; }
  QString WindowText(WindowId window) const override;
  QString ClassName(WindowId window) const override;
  QString ProcessExecutable(WindowId window) const override;
  bool IsOwnWindow(WindowId window) const override;
  QList<WindowId> TopLevelWindows() const override;
  QList<WindowId> ChildWindows(WindowId parent) const override;

 private:
  const Window* Find(WindowId window) const;
  QList<WindowId> ChildWindowsOf(WindowId parent, bool recursive) const;

  QList<Window> windows_;
  WindowId foreground_ = 0;
  WindowId next_id_ = 0x1000;
};

}  // namespace scrapwell
