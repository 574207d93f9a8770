/*
 * Holds two process-wide reporters, an overriding one and a default, and sends each message to the
 * first that is set, else to the log. RunGuarded catches whatever its step throws and reports the
 * text taken from it.
 */
#include "store/error_guard.h"

#include <QtDebug>
#include <exception>
#include <utility>

#include "store/store_error.h"

namespace scrapwell {
namespace {

ErrorReporter& DefaultReporter() {
  static ErrorReporter reporter;
  return reporter;
}

ErrorReporter& OverridingReporter() {
  static ErrorReporter reporter;
  return reporter;
}

// Picks the text to show: a StoreError's own message, what() of any other std::exception, or a
// fixed sentence for anything else.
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

void SetDefaultErrorReporter(ErrorReporter reporter) { DefaultReporter() = std::move(reporter); }

void SetErrorReporter(ErrorReporter reporter) { OverridingReporter() = std::move(reporter); }

void ReportError(const QString& message) {
  if (OverridingReporter()) {
    OverridingReporter()(message);
  } else if (DefaultReporter()) {
    DefaultReporter()(message);
  } else {
    qCritical().noquote() << message;
  }
}

// std::exchange hands back the reporter of the moment, possibly empty, so nested scopes restore
// their reporters in reverse order.
ScopedErrorReporter::ScopedErrorReporter(ErrorReporter reporter)
    : replaced_(std::exchange(OverridingReporter(), std::move(reporter))) {}

ScopedErrorReporter::~ScopedErrorReporter() { OverridingReporter() = std::move(replaced_); }

bool RunGuarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    ReportError(MessageOf(std::current_exception()));
    return false;
  }
}

}  // namespace scrapwell
