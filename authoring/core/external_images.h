// External image files. A publication compiled with an external image
// directory keeps its images out of the archive; the member
// "dirimagelist.ttt" lists their source paths. The setup builder copies each
// image to a file named by its 0-based line index in that list, written in
// decimal and left-padded with "0" to 8 digits, plus ".dat" ("00000000.dat",
// the eleventh "00000010.dat"; longer indices in full). The viewer finds the
// same index by the image's name in "imagelist.ttt".
#pragma once

#include <string>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"

// The file name of the external image with line index index.
std::string ExternalImageFileName(int index);

enum class TCopyImagesResult { Done, Cancelled, Stopped };

// Copies the images listed in "dirimagelist.ttt" of publication into the
// folder setup_folder + external_name (created when missing), reporting
// "Copying <name>" through the progress text and polling the host's cancel.
// A copy that fails asks whether to go on (Yes skips the image, No stops).
// An external name that is not a single folder name is refused (Stopped).
TCopyImagesResult copyImagesPub(TArchiver& archiver, IAuthoringHost& host, const std::string& publication,
                                const std::string& setup_folder, const std::string& external_name);
