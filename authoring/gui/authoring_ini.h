// The authoring program's settings file folivane.ini: the reopen list
// (section "Reopen", keys "File0".."File4"), the external editors (section
// "ExternalProg", keys "HTMLEDITOR" and "BITMAPEDITOR") and the file filter
// of new outlines (section "Files", key "Filtro").
#pragma once

#include <string>

#include "authoring/core/authoring_settings.h"

// Reads the file (a missing file or key gives the defaults: empty entries
// and editors, the default filter); entry 5 of the reopen list is cleared.
TAuthoringSettings ReadAuthoringIni(const std::string& path);
// Writes every key in the order above, the five reopen keys always (free
// entries as empty values). File errors pass (EStreamError).
void WriteAuthoringIni(const std::string& path, const TAuthoringSettings& settings);
