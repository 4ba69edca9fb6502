#include "platform/quit_signals/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "platform/core/stop_signals.h"

namespace {

// Ends the event loop as end says; a signal that came while the program
// was starting (events processed before its loop runs) waits for the loop.
void EndEventLoop(TQuitSignalEnd end) {
  if (QThread::currentThread()->loopLevel() == 0) {
    QTimer::singleShot(20, QCoreApplication::instance(), [end] { EndEventLoop(end); });
    return;
  }
  if (end == TQuitSignalEnd::CloseWindows) {
    QCoreApplication::quit();
  } else {
    QCoreApplication::exit(0);
  }
}

}  // namespace

void QuitOnSignals(QCoreApplication& app, TQuitSignalEnd end) {
  static int wake[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wake) == 0) {
    auto* notifier = new QSocketNotifier(wake[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [end] {
      char c;
      ssize_t n = read(wake[0], &c, 1);
      (void)n;
      EndEventLoop(end);
    });
  }
  HandleStopSignals(wake[1]);
}
