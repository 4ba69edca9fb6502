// Work that starts in a window-system event (a mouse or key event, a
// resize, a posted message, a timer) runs guarded: a failure, whether the
// engine's or a host handler's, ends in the viewer's host's ActionFailed
// (or the warning log without a host) and never crosses the event loop.
#pragma once

#include <exception>
#include <string>

class TObject;
class TViewerHost;

// Hands the message of a failed user action of Viewer to Host.
void ReportActionFailure(TViewerHost* host, TObject* viewer, const std::string& message);

template <class F>
void GuardAction(TViewerHost* host, TObject* viewer, F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ReportActionFailure(host, viewer, e.what());
  } catch (...) {
    ReportActionFailure(host, viewer, "Unknown failure");
  }
}
