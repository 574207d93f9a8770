/*
 * Keeps an in-memory list of windows that a test fills with Add, and answers every WindowSystem
 * query by scanning that list for the id. An unknown id gives an empty string, an empty rectangle
 * or false. Activate records each request and calls on_activate before it decides, and only a
 * window that exists and does not refuse becomes the foreground. Child listings follow each
 * window's parent id, with 0 as the parent of top-level windows.
 */
#include "platform/fake/fake_window_system.h"

namespace scrapwell {

WindowId FakeWindowSystem::Add(Window window) {
  // A zero id is replaced by the next counter value, so two windows added with id 0 still get
  // distinct ids.
  if (window.id == 0) window.id = next_id_++;
  windows_.append(window);
  return window.id;
}

void FakeWindowSystem::SetText(WindowId window, const QString& text) {
  for (Window& each : windows_) {
    // Every window with this id is changed; an unknown id changes nothing.
    if (each.id == window) each.text = text;
  }
}

void FakeWindowSystem::Remove(WindowId window) {
  windows_.removeIf([window](const Window& each) { return each.id == window; });
  // No added window has id 0, so clearing the foreground keeps ForegroundWindow from naming the
  // removed window.
  if (foreground_ == window) foreground_ = 0;
}

const FakeWindowSystem::Window* FakeWindowSystem::Find(WindowId window) const {
  for (const Window& each : windows_) {
    // The pointer points into windows_ and is only good until the next Add or Remove.
    if (each.id == window) return &each;
  }
  return nullptr;
}

QString FakeWindowSystem::WindowText(WindowId window) const {
  const Window* found = Find(window);
  return found ? found->text : QString();
}

QString FakeWindowSystem::ClassName(WindowId window) const {
  const Window* found = Find(window);
  return found ? found->class_name : QString();
}

QString FakeWindowSystem::ProcessExecutable(WindowId window) const {
  const Window* found = Find(window);
  return found ? found->executable : QString();
}

bool FakeWindowSystem::IsOwnWindow(WindowId window) const {
  const Window* found = Find(window);
  return found && found->own;
}

bool FakeWindowSystem::IsDockOrDesktop(WindowId window) const {
  const Window* found = Find(window);
  return found && found->dock_or_desktop;
}

QRect FakeWindowSystem::WindowRect(WindowId window) const {
  const Window* found = Find(window);
  return found ? found->rect : QRect();
}

bool FakeWindowSystem::IsVisible(WindowId window) const {
  const Window* found = Find(window);
  return found && found->visible;
}

bool FakeWindowSystem::Activate(WindowId window, std::chrono::milliseconds /*timeout*/) {
  // Recorded before the lookup, so requests for unknown windows also appear in activations().
  activations_.append(window);
  if (on_activate) on_activate(window);
  const Window* found = Find(window);
  // A refused or unknown window leaves the foreground as it was.
  if (!found || found->refuses_activation) return false;
  foreground_ = window;
  return true;
}

// Top-level means parent 0, and only that level is listed.
QList<WindowId> FakeWindowSystem::TopLevelWindows() const { return ChildWindowsOf(0, false); }

QList<WindowId> FakeWindowSystem::ChildWindows(WindowId parent) const {
  return ChildWindowsOf(parent, true);
}

QList<WindowId> FakeWindowSystem::ChildWindowsOf(WindowId parent, bool recursive) const {
  QList<WindowId> found;
  for (const Window& each : windows_) {
    if (each.parent != parent) continue;
    found.append(each.id);
    // Depth-first: each child is followed at once by its own descendants. With A and D under P, B
    // under A and C under B, ChildWindows(P) gives A, B, C, D.
    if (recursive) found.append(ChildWindowsOf(each.id, true));
  }
  return found;
}

}  // namespace scrapwell
