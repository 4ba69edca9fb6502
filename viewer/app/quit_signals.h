// How the viewer program ends on a signal, with its private folder removed
// whichever way that is:
//   - SIGTERM, SIGHUP and SIGINT (a session or terminal ending the
//     program) mark a quit request that long work notices, and end the
//     event loop, so the program ends as Exit ends it. A second such signal,
//     or a program still running some seconds after the first, ends at once
//     with the private folder removed from the signal handler.
//   - Every other signal whose default is to end the process (SIGQUIT,
//     SIGABRT, SIGSEGV, SIGPIPE, SIGUSR1, ...) removes the private folder
//     from the signal handler and then ends the process as the signal would
//     have. A signal that something else in the process already handles is
//     left to it, and so is one the program was started with ignored.
#pragma once

class QCoreApplication;

// Seconds between the first quit signal and the end at once.
inline constexpr unsigned kQuitGraceSeconds = 5;

void QuitOnSignals(QCoreApplication& app);
