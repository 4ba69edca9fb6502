// TMessageBoxHost: the host of a viewer whose pages only need their failed
// actions told (a link whose page cannot be read): the message is shown in
// an error message box; nothing else of the page reaches the program. Both
// programs give MessageBoxHost() to the viewers of their smaller windows
// (an about box, a search window, help, wizard and preview windows).
#pragma once

#include <string>

#include "engine/markup/viewer_host.h"

class TMessageBoxHost : public TViewerHost {
 public:
  void ActionFailed(TObject* viewer, const std::string& message) override;
};

// The plain message box host. It holds no state, so any number of viewers
// may share it, and it lasts as long as the process (it outlives them all).
TViewerHost& MessageBoxHost();
