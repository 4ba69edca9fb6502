// Removing an install made by our own setup program: exactly the files
// named in the install folder's manifest and the launcher files it lists,
// then the manifest, then the folders that became empty. Nothing is ever
// removed recursively; a manifest entry is refused when it would reach
// outside the install folder (an absolute name, a ".." part, a folder on
// the way that is a link out of it), and a launcher entry unless it is a
// ".desktop", ".directory" or ".menu" file directly in the user's launcher
// folders and the launcher rule allows it (its name prefix, and what the
// install wrote into it). Without a manifest nothing is done at all.
#pragma once

#include <string>
#include <vector>

#include "installer/core/install_manifest.h"

struct TUninstallReport {
  bool had_manifest = false;
  std::vector<std::string> removed;  // paths removed (files and emptied folders)
  std::vector<std::string> failed;   // entries refused or paths that could not be removed
};

// Which launcher files an uninstall may remove: files whose names begin
// with prefix, still holding what the install wrote. A digest that the
// manifest records must match; an entry without one is refused when
// digest_required (the installer always records one; the build's own
// install rules of the authoring program write none).
struct TLauncherRule {
  std::string prefix;
  bool digest_required = true;
};
// The launchers the publication installer makes.
inline const TLauncherRule kPublicationLaunchers{kLauncherPrefix, true};

// Uninstalls what the manifest of install_folder names; launchers only as
// rule allows.
TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg,
                                 const TLauncherRule& rule);

// True when rel is a relative name inside a folder: not empty, not
// absolute, no "." or ".." or empty part, no "\".
bool IsSafeRelativeName(const std::string& rel);
