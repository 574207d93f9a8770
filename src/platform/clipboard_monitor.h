#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/window_id.h"

namespace scrapwell {

// Clipboard change notification, in the two Windows forms:
//
// - listener mode: AddClipboardFormatListener, then one clipboardUpdate()
//   (WM_CLIPBOARDUPDATE) per change;
// - chain mode: SetClipboardViewer puts the program at the head of the viewer
//   chain; every change arrives as drawClipboard() (WM_DRAWCLIPBOARD), chain
//   edits as changeCbChain() (WM_CHANGECBCHAIN), and the program must forward
//   both to its next viewer with SendDrawClipboard() / SendChangeCbChain().
//
// The caller picks the mode: it tries AddClipboardFormatListener() and falls
// back to SetClipboardViewer() when that fails.
//
// Notifications are delivered one at a time on the GUI thread, in the order
// the changes happened: while a handler runs (even when it dispatches waiting
// events), the next change waits and is delivered after the handler returns.
// Each change has its own sequence number, so a burst of copies gives one
// notification per copy and the handler can read each one in turn (see
// Clipboard::ContentSequenceNumber()).
//
// On X11 there is no viewer chain (HasViewerChain() is false):
// AddClipboardFormatListener() watches XFixes selection-owner events on
// CLIPBOARD, one per new owner, and fails without a display or without
// XFixes; the chain calls do nothing.
// The window in front at the moment a change happened: where the copy was
// made.
struct ChangeOrigin {
  WindowId window = 0;
  // Its title then; a title that changes or a window that closes before the
  // change is handled does not change where the copy came from.
  QString title;
};

class ClipboardMonitor : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~ClipboardMonitor() override = default;

  // Starts listener mode. False when the system has no listener service.
  virtual bool AddClipboardFormatListener() = 0;
  // Whether the system has a viewer chain to fall back on when listening
  // fails. Without one, a failed listener means nothing is heard at all.
  virtual bool HasViewerChain() const { return true; }
  // Joins the viewer chain at its head and returns the next viewer (0 when
  // the program is the only viewer). The system sends drawClipboard() at once.
  virtual WindowId SetClipboardViewer() = 0;
  // Leaves the viewer chain; `next_viewer` is the program's next viewer. The
  // system tells the chain with WM_CHANGECBCHAIN.
  virtual void ChangeClipboardChain(WindowId next_viewer) = 0;
  // SendMessage(next_viewer, WM_DRAWCLIPBOARD, 0, 0).
  virtual void SendDrawClipboard(WindowId next_viewer) = 0;
  // SendMessage(next_viewer, WM_CHANGECBCHAIN, removed, successor).
  virtual void SendChangeCbChain(WindowId next_viewer, WindowId removed, WindowId successor) = 0;

  // GetClipboardSequenceNumber: the number of the change being delivered (or
  // last delivered). Numbers grow by one per change.
  virtual std::uint32_t SequenceNumber() const = 0;

  // Where the change being delivered was made, when the monitor recorded the
  // window in front as the change happened. Nullopt where it does not: the
  // window in front when the notification arrives is then the best guess
  // (on Windows the notification comes at once, so it is the same window).
  virtual std::optional<ChangeOrigin> OriginOfChange() const { return std::nullopt; }

 signals:
  // WM_CLIPBOARDUPDATE (listener mode).
  void clipboardUpdate();
  // WM_DRAWCLIPBOARD (chain mode).
  void drawClipboard();
  // WM_CHANGECBCHAIN (chain mode): `removed` leaves the chain, `successor` is
  // the window that followed it.
  void changeCbChain(WindowId removed, WindowId successor);
};

}  // namespace scrapwell
