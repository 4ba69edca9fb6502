#include "engine/view/action_guard.h"

#include <QtGlobal>

#include "engine/markup/viewer_host.h"

void ReportActionFailure(TViewerHost* host, TObject* viewer, const std::string& message) {
  if (host) {
    try {
      host->ActionFailed(viewer, message);
      return;
    } catch (...) {
      // The host could not show it either: it goes to the log.
    }
  }
  qWarning("%s", message.c_str());
}
