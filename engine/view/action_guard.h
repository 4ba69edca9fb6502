// Work that starts in a window-system event (a mouse or key event, a
// resize, a posted message, a timer) runs guarded: a failure, whether the
// engine's or a host handler's, ends in the host's ActionFailed (or the
// warning log without a host) and never crosses the event loop.
#pragma once

#include <exception>
#include <string>

class TObject;

// Hands the message of a failed user action of Viewer to the host.
void ReportActionFailure(TObject* viewer, const std::string& message);

template <class F>
void GuardAction(TObject* viewer, F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ReportActionFailure(viewer, e.what());
  } catch (...) {
    ReportActionFailure(viewer, "Unknown failure");
  }
}
