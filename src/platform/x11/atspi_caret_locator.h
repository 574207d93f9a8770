#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "platform/caret_locator.h"

namespace scrapwell {

// The caret of another program's window, asked of the program through the
// accessibility bus (AT-SPI over D-Bus). The session bus names the
// accessibility bus (org.a11y.Bus); its registry lists the programs on
// it, and the one whose process made the window is walked for its
// focused text object, whose caret offset and character extents give the
// rectangle.
//
// Every D-Bus call waits at most for what is left of the budget, so a
// program that hangs costs the budget and no more; only making the
// connection to the accessibility bus (a local socket) is not bounded by it.
// The walk for the focused object is bounded too (depth and number of
// objects), and passes over hidden objects and the rows of large tables.
// Nothing is printed when the desktop has no session bus, accessibility is
// off or the program is not on the bus: the answer is nullopt then, as it
// is for an empty text, which has no character to measure the caret by.
//
// The connection to the accessibility bus is made at the first question and
// kept; when it breaks (the bus was restarted), the next question makes a
// new one. Calls block the calling thread; use one locator on one thread.
class AtSpiCaretLocator : public CaretLocator {
 public:
  // `process_of` names the process that made a window, 0 when unknown
  // (X11WindowSystem::ProcessId).
  explicit AtSpiCaretLocator(std::function<qint64(WindowId)> process_of);
  ~AtSpiCaretLocator() override;
  AtSpiCaretLocator(const AtSpiCaretLocator&) = delete;
  AtSpiCaretLocator& operator=(const AtSpiCaretLocator&) = delete;

  // Never asks our own process: the GUI thread that would answer is the one
  // waiting for the answer.
  std::optional<QRect> CaretRect(WindowId window, std::chrono::milliseconds budget) override;
  // Asks for the accessibility bus's address without waiting and connects
  // when the answer comes (the session bus may first have to start it).
  void Prepare() override;

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  // Connects to the accessibility bus at `address`; the connection's name,
  // empty when it failed.
  QString ConnectTo(const QString& address);
  // The name of a connected connection to the accessibility bus; empty when
  // there is none.
  QString AccessibilityBus(Deadline deadline);
  // The programs on the accessibility bus that `process` runs, as bus name
  // and object path of their application object.
  QList<std::pair<QString, QString>> Applications(const QString& bus, qint64 process,
                                                  Deadline deadline);

  std::function<qint64(WindowId)> process_of_;
  // Name of our connection to the accessibility bus; empty while there is
  // none.
  QString connection_;
  // Process of each program on the accessibility bus, by unique bus name
  // (a unique name is never given to another connection).
  QHash<QString, qint64> processes_;
  // Ends the wait for an answer to Prepare() when the locator goes.
  std::unique_ptr<QObject> answers_;
};

}  // namespace scrapwell
