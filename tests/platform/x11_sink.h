#pragma once

// The sink_window tool (tests/e2e/tools/sink_window.cpp) run on the test's
// display: a window of another program that records what is typed into it.

#include <signal.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "platform/window_id.h"

namespace scrapwell::test {

// Polls `condition`, handling events meanwhile, until it holds or the time
// is up.
inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class SinkWindow {
 public:
  // `environment`: the tool's environment (accessibility switched on, say);
  // `options`: more of the tool's options (--rich-text).
  explicit SinkWindow(
      const QString& title,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
      const QStringList& options = {}) {
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setProcessEnvironment(environment);
    process_.start(SINK_WINDOW_TOOL, QStringList{"--title", title, "--output",
                                                 dir_.filePath("text"), "--timeout", "120"} +
                                         options);
    WaitUntil([&] {
      if (process_.state() == QProcess::NotRunning) return true;
      output_ += process_.readAllStandardOutput();
      return output_.contains('\n');
    });
    if (output_.startsWith("window ")) id_ = output_.mid(7).trimmed().toULongLong();
  }
  ~SinkWindow() {
    process_.kill();
    process_.waitForFinished(2000);
  }
  SinkWindow(const SinkWindow&) = delete;
  SinkWindow& operator=(const SinkWindow&) = delete;

  // The top-level window; 0 when the tool did not come up.
  WindowId id() const { return id_; }
  qint64 process_id() const { return process_.processId(); }
  QString Text() const {
    QFile file(dir_.filePath("text"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // True once the text is `expected`.
  bool WaitForText(const QString& expected) const {
    return WaitUntil([&] { return Text() == expected; });
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QByteArray output_;
  WindowId id_ = 0;
};

}  // namespace scrapwell::test
