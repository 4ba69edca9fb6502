// Removing an install made by our own setup program or the build's install
// rules: exactly the files named in the install folder's manifest, the
// launcher files and links it lists, then the manifest, then the folders
// the install made that are empty again. Nothing is ever removed
// recursively; a manifest entry is refused when it would reach outside the
// install folder (an absolute name, a ".." part, a folder on the way that
// is a link out of it), a launcher entry unless it is a ".desktop",
// ".directory" or ".menu" file directly in the user's launcher folders that
// the launcher rule allows (its name, and what the install wrote into it),
// a link entry unless it is a symbolic link that leads into the install
// folder (a file of the user's own put in its place stays), and a folder
// entry unless it lies on the way to the install folder or to another
// entry of the manifest (a folder is only ever removed when empty). Without
// a manifest nothing is done at all.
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
// with one of the prefixes, still holding what the install wrote. A digest
// that the manifest records must match; an entry without one is refused
// when digest_required. Launchers lie in the user's launcher folders; with
// in_install_prefix also in the applications folder of the prefix that an
// install folder <prefix>/kProgramInstallFolder belongs to.
struct TLauncherRule {
  std::vector<std::string> prefixes;
  bool digest_required = true;
  bool in_install_prefix = false;
};
// Where the build's install rules put the programs below their prefix
// (cmake/install.cmake), and their menu entries.
inline constexpr const char* kProgramInstallFolder = "lib/folivane";
inline constexpr const char* kProgramEntriesFolder = "share/applications";
// The launchers the publication installer (fvsetup) makes: always recorded
// with a digest.
inline const TLauncherRule kPublicationLaunchers{{kLauncherPrefix}, true, false};
// The menu entries of Folivane's own install (the build's install rules):
// one per program, named after it, recorded without a digest, in the
// applications folder of whatever prefix it was installed into.
inline const TLauncherRule kProgramLaunchers{{"folivane.", "fvviewer."}, false, true};

// Uninstalls what the manifest of install_folder names; launchers only as
// rule allows.
TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg,
                                 const TLauncherRule& rule);

// True when rel is a relative name inside a folder: not empty, not
// absolute, no "." or ".." or empty part, no "\".
bool IsSafeRelativeName(const std::string& rel);
