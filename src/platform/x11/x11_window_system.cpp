#include "platform/x11/x11_window_system.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {
namespace {

// How often Activate looks whether the window manager has done its part.
constexpr std::chrono::milliseconds kActivatePoll(5);
// ICCCM WM_STATE values.
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
// EWMH source indication of a _NET_ACTIVE_WINDOW request: a pager. Window
// managers carry out a pager's request without their focus-stealing checks,
// which is what a paste into the window the user picked needs.
constexpr uint32_t kSourcePager = 2;

// Window properties we read are short (titles, lists of windows).
constexpr uint32_t kPropertyLength = 1 << 20;

QList<WindowId> WindowList(const QByteArray& value) {
  QList<WindowId> windows;
  for (qsizetype at = 0; at + 4 <= value.size(); at += 4) {
    windows.append(*reinterpret_cast<const uint32_t*>(value.constData() + at));
  }
  return windows;
}

}  // namespace

X11WindowSystem::X11WindowSystem(const QString& display) {
  c_ = ConnectToDisplay(display);
  if (c_) root_ = RootWindowOf(c_);
}

X11WindowSystem::~X11WindowSystem() {
  if (c_) xcb_disconnect(c_);
}

quint32 X11WindowSystem::Atom(const char* name) const {
  auto found = atoms_.constFind(name);
  if (found != atoms_.constEnd()) return *found;
  const quint32 atom = InternAtom(c_, name);
  atoms_.insert(name, atom);
  return atom;
}

X11WindowSystem::Property X11WindowSystem::Read(WindowId window, quint32 property) const {
  Property result;
  if (!c_ || window == 0) return result;
  XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyLength),
      nullptr));
  if (!reply || reply->type == XCB_NONE) return result;
  result.exists = true;
  result.type = reply->type;
  result.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                            xcb_get_property_value_length(reply.get()));
  return result;
}

QList<WindowId> X11WindowSystem::Children(WindowId window) const {
  if (!c_) return {};
  XcbPtr<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
  if (!reply) return {};
  const xcb_window_t* children = xcb_query_tree_children(reply.get());
  return QList<WindowId>(children, children + xcb_query_tree_children_length(reply.get()));
}

WindowId X11WindowSystem::TopLevelOf(WindowId window) const {
  // Walk up to the child of the root window.
  while (window != 0 && window != root_) {
    XcbPtr<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
    if (!reply) return 0;
    if (reply->parent == root_) return window;
    window = reply->parent;
  }
  return 0;
}

WindowId X11WindowSystem::ForegroundWindow() const {
  if (!c_) return 0;
  const Property active = Read(root_, Atom("_NET_ACTIVE_WINDOW"));
  if (active.exists) {
    const QList<WindowId> windows = WindowList(active.value);
    return windows.isEmpty() ? 0 : windows.front();
  }
  // No window manager: the top-level window that has the input focus, else
  // the topmost one on screen.
  XcbPtr<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  if (focus && focus->focus != XCB_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT &&
      focus->focus != root_) {
    if (const WindowId top = TopLevelOf(focus->focus)) return top;
  }
  QList<WindowId> stack = Children(root_);
  for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, *it), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
        !attributes->override_redirect) {
      return *it;
    }
  }
  return 0;
}

QString X11WindowSystem::WindowText(WindowId window) const {
  const Property net_name = Read(window, Atom("_NET_WM_NAME"));
  if (net_name.exists && !net_name.value.isEmpty()) return QString::fromUtf8(net_name.value);
  const Property name = Read(window, XCB_ATOM_WM_NAME);
  if (!name.exists) return QString();
  // STRING is Latin-1; UTF8_STRING and COMPOUND_TEXT holding ASCII read as UTF-8.
  return name.type == XCB_ATOM_STRING ? QString::fromLatin1(name.value)
                                      : QString::fromUtf8(name.value);
}

QString X11WindowSystem::ClassName(WindowId window) const {
  // WM_CLASS holds the instance name and the class name, each NUL-ended.
  const QList<QByteArray> parts = Read(window, XCB_ATOM_WM_CLASS).value.split('\0');
  return parts.size() >= 2 ? QString::fromLocal8Bit(parts[1]) : QString();
}

qint64 X11WindowSystem::ProcessId(WindowId window) const {
  const Property pid = Read(window, Atom("_NET_WM_PID"));
  if (!pid.exists || pid.value.size() < 4) return 0;
  // A process id only means something on the machine that set it.
  const Property machine = Read(window, XCB_ATOM_WM_CLIENT_MACHINE);
  if (machine.exists &&
      QString::fromLocal8Bit(machine.value).remove(QChar(0)) != QSysInfo::machineHostName()) {
    return 0;
  }
  return *reinterpret_cast<const uint32_t*>(pid.value.constData());
}

QString X11WindowSystem::ProcessExecutable(WindowId window) const {
  const qint64 pid = ProcessId(window);
  if (pid <= 0) return QString();
  return QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget();
}

bool X11WindowSystem::IsOwnWindow(WindowId window) const { return ProcessId(window) == getpid(); }

bool X11WindowSystem::IsDockOrDesktop(WindowId window) const {
  if (!c_ || window == 0) return false;
  const QByteArray types = Read(window, Atom("_NET_WM_WINDOW_TYPE")).value;
  const quint32 dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
  const quint32 desktop = Atom("_NET_WM_WINDOW_TYPE_DESKTOP");
  for (const WindowId type : WindowList(types)) {
    if (type == dock || type == desktop) return true;
  }
  return false;
}

QRect X11WindowSystem::WindowRect(WindowId window) const {
  if (!c_ || window == 0) return {};
  XcbPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
  if (!geometry) return {};
  XcbPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
      c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
  if (!origin) return {};
  // The window's own X border belongs to it on screen (the origin and the
  // size are those of the inside).
  const int border = geometry->border_width;
  QRect rect(origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
             geometry->height + 2 * border);
  // _NET_FRAME_EXTENTS: left, right, top, bottom of the frame the window
  // manager draws around the window.
  const QByteArray extents = Read(window, Atom("_NET_FRAME_EXTENTS")).value;
  if (extents.size() >= 16) {
    const auto* side = reinterpret_cast<const uint32_t*>(extents.constData());
    rect.adjust(-int(side[0]), -int(side[2]), int(side[1]), int(side[3]));
  }
  return rect;
}

QList<WindowId> X11WindowSystem::TopLevelWindows() const {
  if (!c_) return {};
  const Property stacking = Read(root_, Atom("_NET_CLIENT_LIST_STACKING"));
  QList<WindowId> windows = stacking.exists ? WindowList(stacking.value) : Children(root_);
  // Both lists run bottom to top; Windows enumerates topmost first.
  std::reverse(windows.begin(), windows.end());
  return windows;
}

QList<WindowId> X11WindowSystem::ChildWindows(WindowId parent) const {
  QList<WindowId> descendants;
  QList<WindowId> children = Children(parent);
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    descendants.append(*it);
    descendants.append(ChildWindows(*it));
  }
  return descendants;
}

bool X11WindowSystem::IsVisible(WindowId window) const {
  if (!c_ || window == 0) return false;
  XcbPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
  if (!attributes) return false;
  if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) return true;
  // Minimised (Iconic), or Normal while the window manager keeps its frame
  // hidden (on another desktop): shown in the sense of IsWindowVisible.
  const Property state = Read(window, Atom("WM_STATE"));
  if (state.value.size() < 4) return false;
  const uint32_t value = *reinterpret_cast<const uint32_t*>(state.value.constData());
  return value == kNormalState || value == kIconicState;
}

bool X11WindowSystem::HasWindowManager() const {
  const quint32 check = Atom("_NET_SUPPORTING_WM_CHECK");
  const QList<WindowId> named = WindowList(Read(root_, check).value);
  if (named.isEmpty()) return false;
  // A window manager that died leaves the root's property behind; its own
  // window, which names itself, goes with it.
  const QList<WindowId> itself = WindowList(Read(named.front(), check).value);
  return !itself.isEmpty() && itself.front() == named.front();
}

bool X11WindowSystem::IsActive(WindowId window) const {
  if (ForegroundWindow() != window) return false;
  XcbPtr<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  if (!focus) return false;
  // The focus may sit on a subwindow of the client window.
  WindowId at = focus->focus;
  while (at != 0 && at != root_ && at != XCB_INPUT_FOCUS_POINTER_ROOT) {
    if (at == window) return true;
    XcbPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, at), nullptr));
    if (!tree) return false;
    at = tree->parent;
  }
  return false;
}

bool X11WindowSystem::Activate(WindowId window, std::chrono::milliseconds timeout) {
  if (!c_ || window == 0) return false;
  XcbPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
  if (!attributes) return false;  // no such window: it never becomes active

  if (HasWindowManager()) {
    // The window manager restores a minimised window when it activates it.
    // It does so asynchronously, after this request reaches it; hence the
    // wait below.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = Atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = static_cast<uint32_t>(ForegroundWindow());
    xcb_send_event(c_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
  } else if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
    // No window manager: raise the window and give it the focus ourselves.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Checked, so that an error (the window went away meanwhile) is not left
    // queued on this connection, which reads no events.
    std::free(xcb_request_check(
        c_, xcb_set_input_focus_checked(c_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
  }

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!IsActive(window)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The program keeps painting and answering the window manager while it
    // waits; user input waits, so that no command starts in the middle of
    // the caller's own.
    if (QCoreApplication::instance()) {
      QEventLoop loop;
      QTimer::singleShot(kActivatePoll, &loop, &QEventLoop::quit);
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
      QThread::msleep(static_cast<unsigned long>(kActivatePoll.count()));
    }
  }
  return true;
}

}  // namespace scrapwell
