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
// Ending at once removes the files and folders noted by TRemovedAtAbruptEnd,
// then ends the process as the signal would have; exit() removes them too.
// A signal that something else in the process already handles is left to
// it, and so is one the program was started with ignored, but for the quit
// signals: ending the program by them stays possible (a background job).
#pragma once

#include <string>

// Seconds between the first quit signal and the end at once.
inline constexpr unsigned kQuitGraceSeconds = 5;

// Installs the handlers; once per program, before any thread starts.
// wake_fd, when not -1, receives one byte per quit signal (an event loop's
// wake-up).
void HandleStopSignals(int wake_fd = -1);

// The quit signal that asked the program to end; 0 when none did.
int QuitSignal() noexcept;
// For a program whose work stopped on a quit request and that cleaned up
// after itself: ends the process as the quit signal does by default, so
// that whoever started it sees how it ended. Returns when no quit signal
// came.
void EndByQuitSignal();

// A file or folder being made that an end at once, or exit(), removes (a
// folder with everything in it, a link in it removed, not followed): it is
// noted in a fixed table of the process while the object lives. Only the
// noting is undone when the object goes; the file is its owner's to remove.
class TRemovedAtAbruptEnd {
 public:
  // Notes path (an absolute Linux path); a path too long for the table, or
  // a full table, is not noted (kNoted paths at once).
  explicit TRemovedAtAbruptEnd(const std::string& path);
  ~TRemovedAtAbruptEnd();
  TRemovedAtAbruptEnd(const TRemovedAtAbruptEnd&) = delete;
  TRemovedAtAbruptEnd& operator=(const TRemovedAtAbruptEnd&) = delete;

  bool Noted() const { return place_ >= 0; }
  static constexpr int kNoted = 16;

 private:
  int place_ = -1;
};

// Removes every path noted now, with calls a signal handler may make (no
// memory allocated, no lock taken): what an end at once does first.
void RemoveNotedPaths() noexcept;
// Removes everything in the open folder fd the same way (links removed,
// not followed).
void RemoveFolderContents(int fd) noexcept;
