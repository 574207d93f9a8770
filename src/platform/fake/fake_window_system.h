#pragma once

#include <QList>
#include <functional>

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
    bool visible = true;
    // Activate() leaves such a window where it is and answers false, as a
    // window manager that ignores the request.
    bool refuses_activation = false;
    bool dock_or_desktop = false;
    QRect rect{};
  };

  // Adds a window; its id is taken from `window.id` or made up when 0.
  WindowId Add(Window window);
  void set_foreground(WindowId window) { foreground_ = window; }
  void SetText(WindowId window, const QString& text);
  // The window is gone: no call finds it any more.
  void Remove(WindowId window);

  WindowId ForegroundWindow() const override { return foreground_; }
  QString WindowText(WindowId window) const override;
  QString ClassName(WindowId window) const override;
  QString ProcessExecutable(WindowId window) const override;
  bool IsOwnWindow(WindowId window) const override;
  bool IsDockOrDesktop(WindowId window) const override;
  QRect WindowRect(WindowId window) const override;
  QList<WindowId> TopLevelWindows() const override;
  QList<WindowId> ChildWindows(WindowId parent) const override;
  bool IsVisible(WindowId window) const override;
  bool Activate(WindowId window, std::chrono::milliseconds timeout) override;

  // Every window Activate() was asked for, in order.
  const QList<WindowId>& activations() const { return activations_; }
  // Called at each Activate(), before the answer: tests look at what the
  // caller has done by then.
  std::function<void(WindowId)> on_activate;

 private:
  const Window* Find(WindowId window) const;
  QList<WindowId> ChildWindowsOf(WindowId parent, bool recursive) const;

  QList<Window> windows_;
  QList<WindowId> activations_;
  WindowId foreground_ = 0;
  WindowId next_id_ = 0x1000;
};

}  // namespace scrapwell
