#include "engine/markup/viewer_host.h"

namespace {
TViewerHost* g_host = nullptr;
}

TViewerHost* ViewerHost() { return g_host; }
void SetViewerHost(TViewerHost* host) { g_host = host; }
