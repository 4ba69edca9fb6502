// TMessageBoxHost: a host whose viewers' failed actions (a link whose page
// cannot be read) are shown in an error message box; everything else is the
// engine's own handling (viewer_host.h). The smaller windows of both
// programs (an about box, a search window, help, wizard and preview
// windows) are hosts of this kind, each overriding what it needs.
#pragma once

#include <string>

#include "engine/markup/viewer_host.h"

class TMessageBoxHost : public TViewerHost {
 public:
  void ActionFailed(TObject* viewer, const std::string& message) override;
};
