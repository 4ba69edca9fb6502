/*
 * Connects stop-signal handling to a Qt event loop: one end of a socket pair goes to
 * HandleStopSignals as its wake descriptor, and when the other end turns readable the loop is told
 * to quit.
 */
#include "platform/gui/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/core/stop_signals.h"

void QuitOnSignals(QCoreApplication& app, void (*cleanup)() noexcept) {
  TStopSignals how;
  how.cleanup = cleanup;
  // Static so the capture-less lambda can reach wake[0]; if socketpair fails, no wake descriptor
  // is set in how.
  static int wake[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wake) == 0) {
    auto* notifier = new QSocketNotifier(wake[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
      char c;
      ssize_t n = read(wake[0], &c, 1);
      (void)n;
      QCoreApplication::quit();
    });
    how.wake_fd = wake[1];
  }
  HandleStopSignals(how);
}
