#include "viewer/app/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/core/quit_request.h"
#include "viewer/publication/private_folder.h"

namespace {

int signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t first_quit_signal = 0;

// Ends the process as sig does by default, the private folders removed.
void EndNow(int sig) {
  TPrivateFolder::RemoveAllFromSignalHandler();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal whose default does not end the process
}

void OnQuitSignal(int sig) {
  if (QuitRequested()) EndNow(sig);  // asked before and still running
  first_quit_signal = sig;
  RequestQuit();
  char c = 1;
  ssize_t n = write(signal_pipe[1], &c, 1);
  (void)n;
  alarm(kQuitGraceSeconds);
}

void OnFatalSignal(int sig) {
  // The watchdog of a quit request ends the program as the request would.
  if (sig == SIGALRM && first_quit_signal != 0) EndNow(first_quit_signal);
  EndNow(sig);
}

// Installs handler for sig unless a handler of something else in the
// process has it already; an ignored signal stays ignored unless
// even_if_ignored.
void HandleIfUnhandled(int sig, void (*handler)(int), int flags, bool even_if_ignored = false) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO)) return;
  if (old.sa_handler != SIG_DFL && !(even_if_ignored && old.sa_handler == SIG_IGN)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void QuitOnSignals(QCoreApplication& app) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) == 0) {
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
      char c;
      ssize_t n = read(signal_pipe[0], &c, 1);
      (void)n;
      QCoreApplication::quit();
    });
    // Also when the shell started the program with them ignored (a
    // background job): ending the program by them stays possible.
    for (int s : {SIGTERM, SIGHUP, SIGINT}) HandleIfUnhandled(s, OnQuitSignal, SA_RESTART, true);
  }
  for (int s : {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGSTKFLT, SIGPWR, SIGIO})
    HandleIfUnhandled(s, OnFatalSignal, 0);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) HandleIfUnhandled(s, OnFatalSignal, 0);
}
