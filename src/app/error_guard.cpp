#include "app/error_guard.h"

#include <QMessageBox>
#include <exception>

#include "store/store_error.h"

namespace scrapwell {
namespace {

ErrorReporter& CurrentReporter() {
  static ErrorReporter reporter;
  return reporter;
}

void ShowErrorBox(const QString& message) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

QString MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const StoreError& store_error) {
    return store_error.message();
  } catch (const std::exception& other) {
    return QString::fromLocal8Bit(other.what());
  } catch (...) {
    return QStringLiteral("An unexpected error occurred.");
  }
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) { CurrentReporter() = std::move(reporter); }

void ReportError(const QString& message) {
  if (CurrentReporter()) {
    CurrentReporter()(message);
  } else {
    ShowErrorBox(message);
  }
}

bool RunGuarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    ReportError(MessageOf(std::current_exception()));
    return false;
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace scrapwell
