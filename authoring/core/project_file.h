// The project file "*.pub": the settings list followed by the outline lines,
// CR LF line ends. grabar saves a publication, abrepub opens one.
#pragma once

#include <string>

#include "authoring/core/authoring_host.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"

// The window caption for a project file: its name without directory, " | "
// and the publication directory (the name lower-cased when opening).
std::string ProjectCaption(const std::string& file, const std::string& pub_dir, bool lower_case_name);

// Saves the project file. False, with nothing written, when the settings
// cannot be written (insertaOpciones). The file is replaced in one step
// (file_replace.h): a failed save leaves the old project file whole. Stream
// errors pass to the caller.
bool grabar(const std::string& file, TPublicationSettings& settings, const TOutline& outline,
            IAuthoringHost& host);

// Opens a project file into settings and outline. The whole file is read
// and parsed first: when it is not a project file or a value cannot be
// read, an error box is shown, false is returned and nothing is changed.
bool abrepub(const std::string& file, TPublicationSettings& settings, TOutline& outline, IAuthoringHost& host);

// Asks string 185 + the project file name + "?" with Yes, No and Cancel
// before a changed publication is closed; the answer decides what happens.
TMsgAnswer askSaveChanges(IAuthoringHost& host, const std::string& file);
