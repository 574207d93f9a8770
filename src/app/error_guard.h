#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace scrapwell {

// Shows an error to the user. The program's default shows a critical message
// box; tests replace it to see what would have been shown.
using ErrorReporter = std::function<void(const QString& message)>;
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const QString& message);

// Runs `step` and turns any exception it raises into an error box, so that a
// failing store write ends only the command that was running. Returns false
// when `step` raised.
bool RunGuarded(const std::function<void()>& step);

// The application object. Every event handler (menu commands, timers,
// clipboard and hotkey events) runs inside notify(), so a StoreError or any
// other exception raised there is reported here instead of unwinding through
// Qt's frames, and the event loop goes on.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace scrapwell
