// A full disk for a test, without root: work runs in a child process whose
// files cannot grow past max_bytes (the kernel's file size limit, with
// SIGXFSZ ignored, so that a write past it fails with EFBIG as a write to a
// full disk fails with ENOSPC). The child's exit status is what work
// returns; what work puts into out comes back to the test.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/run_program.h"

inline TProgramRun RunUnderFileSizeLimit(rlim_t max_bytes, const std::function<int(std::string& out)>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit lim { max_bytes, max_bytes };
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::string out;
    const int code = work(out);
    const bool sent = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(sent ? code : 125);
  }
  ::close(fds[1]);
  TProgramRun run;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) run.out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
