// Removing an install made by our own setup program or the build's install
// rules: exactly the files named in the install folder's manifest, the
// launcher files and links it lists, then the manifest, then the folders
// that became empty. Nothing is ever removed recursively; a manifest entry
// is refused when it would reach outside the install folder (an absolute
// name, a ".." part, a folder on the way that is a link out of it), a
// launcher entry unless it is a ".desktop", ".directory" or ".menu" file
// directly in the user's launcher folders, and a link entry unless it is a
// symbolic link that leads into the install folder (a file of the user's
// own put in its place stays). Without a manifest nothing is done at all.
#pragma once

#include <string>
#include <vector>

#include "installer/core/install_manifest.h"

struct TUninstallReport {
  bool had_manifest = false;
  std::vector<std::string> removed;  // paths removed (files and emptied folders)
  std::vector<std::string> failed;   // entries refused or paths that could not be removed
};

// Uninstalls what the manifest of install_folder names.
TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg);

// True when rel is a relative name inside a folder: not empty, not
// absolute, no "." or ".." or empty part, no "\".
bool IsSafeRelativeName(const std::string& rel);
