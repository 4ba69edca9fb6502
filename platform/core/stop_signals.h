// What a program does on a signal that ends it, so that it leaves nothing
// behind whichever way it ends:
//   - SIGTERM, SIGHUP and SIGINT (a session or a terminal ending the
//     program) mark a quit request (quit_request.h) that long work notices,
//     and write a byte to the wake descriptor, so that an event loop learns
//     of it; the program then ends the ordinary way. A second such signal,
//     or a program still running kQuitGraceSeconds after the first, ends at
//     once.
//   - Every other signal whose default is to end the process (SIGQUIT,
//     SIGABRT, SIGSEGV, SIGPIPE, SIGUSR1, ...) ends it at once.
// Ending at once removes the files noted by TRemovedAtAbruptEnd and runs the
// program's cleanup, then ends the process as the signal would have. A
// signal that something else in the process already handles is left to it,
// and so is one the program was started with ignored, but for the quit
// signals: ending the program by them stays possible (a background job).
#pragma once

#include <string>

// Seconds between the first quit signal and the end at once.
inline constexpr unsigned kQuitGraceSeconds = 5;

struct TStopSignals {
  // Removes what the program must not leave behind, from a signal handler:
  // only calls a signal handler may make (no memory allocated, no lock
  // taken). May be null.
  void (*cleanup)() noexcept = nullptr;
  // Receives one byte per quit signal (an event loop's wake-up); -1: none.
  int wake_fd = -1;
};

// Installs the handlers; once per program, before any thread starts.
void HandleStopSignals(const TStopSignals& how);

// The quit signal that asked the program to end; 0 when none did.
int QuitSignal() noexcept;
// For a program whose work stopped on a quit request and that cleaned up
// after itself: ends the process as the quit signal does by default, so
// that whoever started it sees how it ended. Returns when no quit signal
// came.
void EndByQuitSignal();

// A file being written that an end at once removes (a temporary file): it
// is noted in a fixed table of the process while the object lives. Only the
// noting is undone when the object goes; the file is its owner's to remove.
class TRemovedAtAbruptEnd {
 public:
  // Notes path; a path too long for the table, or a full table, is not
  // noted (kNotedFiles files at once).
  explicit TRemovedAtAbruptEnd(const std::string& path);
  ~TRemovedAtAbruptEnd();
  TRemovedAtAbruptEnd(const TRemovedAtAbruptEnd&) = delete;
  TRemovedAtAbruptEnd& operator=(const TRemovedAtAbruptEnd&) = delete;

  bool Noted() const { return place_ >= 0; }
  static constexpr int kNotedFiles = 16;

 private:
  int place_ = -1;
};
