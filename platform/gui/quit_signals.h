// A program with an event loop that ends on a signal as
// platform/core/stop_signals.h describes: a quit signal (SIGTERM, SIGHUP,
// SIGINT) ends the event loop and every dialog's, so the program ends as
// its Exit ends it; a second one, a program still running some seconds
// after the first, or any other signal that ends a process, ends it at once
// after cleanup.
#pragma once

class QCoreApplication;

// cleanup as TStopSignals::cleanup (may be null).
void QuitOnSignals(QCoreApplication& app, void (*cleanup)() noexcept = nullptr);
