#pragma once

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace scrapwell {

// Where errors of event handlers go. A store write throws StoreError and
// nothing in between catches it: every handler that can reach the store runs
// through RunGuarded (or Guarded) where it is connected, so the error ends
// that handler only, is shown to the user, and never unwinds through Qt.

// Shows an error to the user.
using ErrorReporter = std::function<void(const QString& message)>;
// The program's own way of showing errors (the error box); set once at start.
void SetDefaultErrorReporter(ErrorReporter reporter);
// Replaces the default for a while (tests collect what would be shown); an
// empty reporter restores the default.
void SetErrorReporter(ErrorReporter reporter);
// Without any reporter the message goes to the log.
void ReportError(const QString& message);

// Replaces the reporter of the moment while it lives, and puts back the one
// it replaced (a test's own, say) when it goes.
class ScopedErrorReporter {
 public:
  explicit ScopedErrorReporter(ErrorReporter reporter);
  ~ScopedErrorReporter();
  ScopedErrorReporter(const ScopedErrorReporter&) = delete;
  ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;

 private:
  ErrorReporter replaced_;
};

// Runs `step` and turns any exception it raises into a reported error.
// Returns false when `step` raised.
bool RunGuarded(const std::function<void()>& step);

// `handler` wrapped in RunGuarded, ready to be connected to a signal. The
// wrapper takes exactly the arguments `handler` takes, so a signal connects
// to it as it would to `handler` (its surplus arguments are dropped).
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](
      auto&&... args) requires std::is_invocable_v<const Handler&, decltype(args)...> {
    RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
  };
}

}  // namespace scrapwell
