/*
 * Makes the application object report errors in a critical message box and send each event through
 * RunGuarded.
 */
#include "app/error_guard.h"

#include <QMessageBox>

namespace scrapwell {
namespace {

void ShowErrorBox(const QString& message) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetDefaultErrorReporter(ShowErrorBox);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  // If the guarded call fails before assigning, handled stays false and the event counts as
  // unhandled.
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace scrapwell
