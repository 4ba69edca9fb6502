#include "platform/core/stop_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/quit_request.h"

namespace {

int wake = -1;
volatile std::sig_atomic_t first_quit_signal = 0;

// The table of noted paths: a place is free (0), being written (1) or
// holds a path (2). A signal handler takes the places that hold a path.
struct TNotedPath {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
TNotedPath noted_paths[TRemovedAtAbruptEnd::kNoted];

bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The records getdents64 fills in.
struct TDirRecord {
  uint64_t ino;
  int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

void RemoveContentsAt(int fd, int depth) noexcept;

// Removes name (a file, or a folder and everything in it) in the folder
// parent, with system calls only.
void RemoveTreeAt(int parent, const char* name, int depth) noexcept {
  if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  RemoveContentsAt(fd, depth);
  ::close(fd);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

void RemoveContentsAt(int fd, int depth) noexcept {
  // Removing entries while reading the folder may skip some: read it again
  // until a pass finds nothing left.
  for (int pass = 0; pass < 8 && depth < 16; ++pass) {
    if (::lseek(fd, 0, SEEK_SET) != 0) break;
    bool found = false;
    alignas(8) char buffer[4096];
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* record = reinterpret_cast<const TDirRecord*>(buffer + at);
        at += record->reclen;
        if (SameName(record->name, ".") || SameName(record->name, "..")) continue;
        found = true;
        RemoveTreeAt(fd, record->name, depth + 1);
      }
    }
    if (!found) break;
  }
}

// Ends the process as sig does by default, the noted paths removed.
[[noreturn]] void EndNow(int sig) {
  RemoveNotedPaths();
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
  if (wake >= 0) {
    char c = 1;
    ssize_t n = ::write(wake, &c, 1);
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

void HandleStopSignals(int wake_fd) {
  wake = wake_fd;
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

void RemoveNotedPaths() noexcept {
  for (TNotedPath& noted : noted_paths) {
    int holds = 2;
    if (!noted.state.compare_exchange_strong(holds, 1)) continue;
    RemoveTreeAt(AT_FDCWD, noted.path, 0);
    noted.state.store(0);
  }
}

void RemoveFolderContents(int fd) noexcept { RemoveContentsAt(fd, 0); }

TRemovedAtAbruptEnd::TRemovedAtAbruptEnd(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return;
  // exit() runs no destructor of the program's objects.
  static const bool at_exit = std::atexit([] { RemoveNotedPaths(); }) == 0;
  (void)at_exit;
  for (int i = 0; i < kNoted; ++i) {
    int free = 0;
    if (!noted_paths[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(noted_paths[i].path, path.c_str(), path.size() + 1);
    noted_paths[i].state.store(2);
    place_ = i;
    return;
  }
}

TRemovedAtAbruptEnd::~TRemovedAtAbruptEnd() {
  // A place a signal handler has taken is the end of the process anyway.
  int holds = 2;
  if (place_ >= 0) noted_paths[place_].state.compare_exchange_strong(holds, 0);
}
