#include "clips/run_while_answering.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

namespace scrapwell {

void RunWhileAnswering(const std::function<void()>& step) {
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      step();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: a quit posted before the loop runs still ends it.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace scrapwell
