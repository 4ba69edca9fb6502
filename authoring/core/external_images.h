// Copying a publication's external image files into a setup folder, under
// the names of publication/external_image_names.h.
#pragma once

#include <string>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/folder_changes.h"
#include "publication/external_image_names.h"

enum class TCopyImagesResult { Done, Cancelled, Stopped, Failed };

// Copies the images listed in "dirimagelist.ttt" of publication into the
// folder setup_folder + external_name (created when missing), reporting
// "Copying <name>" through the progress text and polling the host's cancel.
// An image that cannot be read asks whether to go on (Yes skips the image,
// No stops); a file that cannot be written is named with the system's
// reason and ends the copy (Failed).
// An external name that is not a single folder name is refused (Stopped).
// changes, when given, learns of the folder made and of each file before it
// is written (an old one is moved aside), so that the build can be taken
// back.
TCopyImagesResult copyImagesPub(TArchiver& archiver, IAuthoringHost& host, const std::string& publication,
                                const std::string& setup_folder, const std::string& external_name,
                                TFolderChanges* changes = nullptr);
