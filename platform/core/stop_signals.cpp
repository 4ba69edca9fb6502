#include "platform/core/stop_signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/core/quit_request.h"

namespace {

TStopSignals how;
volatile std::sig_atomic_t first_quit_signal = 0;

// The table of noted files: a place is free (0), being written (1) or
// holds a path (2). A signal handler takes the places that hold a path.
struct TNotedFile {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
TNotedFile noted_files[TRemovedAtAbruptEnd::kNotedFiles];

void RemoveNotedFiles() noexcept {
  for (TNotedFile& f : noted_files) {
    int holds = 2;
    if (!f.state.compare_exchange_strong(holds, 1)) continue;
    ::unlink(f.path);
    f.state.store(0);
  }
}

// Ends the process as sig does by default, after the cleanup.
[[noreturn]] void EndNow(int sig) {
  RemoveNotedFiles();
  if (how.cleanup != nullptr) how.cleanup();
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
  if (how.wake_fd >= 0) {
    char c = 1;
    ssize_t n = ::write(how.wake_fd, &c, 1);
    (void)n;
  }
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

void HandleStopSignals(const TStopSignals& stop) {
  how = stop;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) HandleIfUnhandled(s, OnQuitSignal, SA_RESTART, true);
  for (int s : {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGSTKFLT, SIGPWR, SIGIO})
    HandleIfUnhandled(s, OnFatalSignal, 0);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) HandleIfUnhandled(s, OnFatalSignal, 0);
}

int QuitSignal() noexcept { return first_quit_signal; }

void EndByQuitSignal() {
  if (first_quit_signal != 0) EndNow(first_quit_signal);
}

TRemovedAtAbruptEnd::TRemovedAtAbruptEnd(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return;
  for (int i = 0; i < kNotedFiles; ++i) {
    int free = 0;
    if (!noted_files[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(noted_files[i].path, path.c_str(), path.size() + 1);
    noted_files[i].state.store(2);
    place_ = i;
    return;
  }
}

TRemovedAtAbruptEnd::~TRemovedAtAbruptEnd() {
  // A place a signal handler has taken is the end of the process anyway.
  int holds = 2;
  if (place_ >= 0) noted_files[place_].state.compare_exchange_strong(holds, 0);
}
