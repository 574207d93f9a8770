/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. The handler writes a byte to one end of a
 * socket pair, and a socket notifier on the other end drains it in the event loop and emits
 * TerminationRequested. The descriptors are global because the handler can reach nothing else.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace scrapwell {
namespace {

int g_signal_fds[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  // Nothing else is async-signal-safe enough to do here.
  [[maybe_unused]] ssize_t written = write(g_signal_fds[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // If the pair cannot be made, no handler is installed and the signals keep their default
  // actions.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_fds) != 0) return;
  // With a non-blocking write end, a full buffer makes the handler drop the byte instead of
  // blocking inside the signal.
  fcntl(g_signal_fds[0], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[16];
    [[maybe_unused]] ssize_t drained = read(g_signal_fds[1], buffer, sizeof(buffer));
    emit TerminationRequested();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  // Restoring the default actions first means no handler writes to descriptors that are about to
  // close.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
  for (int& fd : g_signal_fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace scrapwell
