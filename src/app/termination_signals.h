#pragma once

#include <QObject>

class QSocketNotifier;

namespace scrapwell {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, a terminal closing,
// "kill") into a Qt signal on the GUI thread, so the program can close its
// window and save like any other exit. The handler itself only writes one
// byte to a pipe, which is all a signal handler may safely do.
class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void TerminationRequested();

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace scrapwell
