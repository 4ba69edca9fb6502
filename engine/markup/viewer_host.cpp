/*
 * Defines the two host defaults kept out of line, which use the platform clipboard and Qt's log.
 */
#include "engine/markup/viewer_host.h"

#include <QtGlobal>

#include "platform/gui/screen.h"

void TViewerHost::CopyText(TObject*, const std::string& text) { SetClipboardText(text); }

// Passing the message through "%s" prints any percent signs in it instead of reading them as
// format codes.
void TViewerHost::ActionFailed(TObject*, const std::string& message) { qWarning("%s", message.c_str()); }
