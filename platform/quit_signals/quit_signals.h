// A program with an event loop that ends on a signal as
// platform/core/stop_signals.h describes: a quit signal (SIGTERM, SIGHUP,
// SIGINT) ends the event loop, once it runs, so the program ends the
// ordinary way; a second one, a program still running some seconds after
// the first, or any other signal that ends a process, ends it at once with
// the paths noted for that removed.
#pragma once

class QCoreApplication;

// How a quit signal ends the event loop.
enum class TQuitSignalEnd {
  CloseWindows,  // as the user closes the windows (a window may ask first)
  EndLoops,      // every event loop ends at once, a dialog's too; no window is asked
};

void QuitOnSignals(QCoreApplication& app, TQuitSignalEnd end = TQuitSignalEnd::CloseWindows);
