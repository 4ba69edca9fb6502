// Removing an install made by our own setup program or the build's install
// rules: exactly the files named in the install folder's manifest, the
// launcher files and links it lists, then the manifest, then the folders
// the install made that are empty again. Nothing is ever removed
// recursively; a manifest entry is refused when it would reach outside the
// install folder (an absolute name, a ".." part, a folder on the way that
// is a link out of it), a launcher entry unless it is a ".desktop",
// ".directory" or ".menu" file directly in the user's launcher folders that
// the launcher rule allows, a link entry unless its path is a plain
// absolute one, and a folder entry unless it lies on the way to the
// install folder or to another entry of the manifest (a folder is only
// ever removed when empty). A file, launcher or link that no longer holds
// what the install wrote (its digest differs, a link leads elsewhere, a
// file of the user's stands in its place) is the user's: it is kept and
// reported as kept. The temporary files an install stopped on its way left
// go whatever they hold. Without a manifest nothing is done at all.
#pragma once

#include <string>
#include <vector>

#include "installer/core/install_manifest.h"

struct TUninstallReport {
  bool had_manifest = false;
  // Why the manifest there could not be read (nothing was done); empty
  // when it was read, or there is none.
  std::string unreadable;
  std::vector<std::string> removed;  // paths removed (files and emptied folders)
  // Paths kept because they no longer hold what the install wrote: the
  // user changed or replaced them.
  std::vector<std::string> kept;
  std::vector<std::string> failed;   // entries refused or paths that could not be removed
};

// Which launcher files an uninstall may remove: files whose names begin
// with one of the prefixes, still holding what the install wrote. A digest
// that the manifest records must match; an entry without one is kept when
// digest_required. Launchers lie in the user's launcher folders; with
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
// one per program, named after it, in the applications folder of whatever
// prefix it was installed into; recorded with a digest, or without one by
// the install rules of earlier versions.
inline const TLauncherRule kProgramLaunchers{{"folivane.", "fvviewer."}, false, true};

// Uninstalls what the manifest of install_folder names; launchers only as
// rule allows.
TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg,
                                 const TLauncherRule& rule);
// What an uninstall says when the manifest of install_folder cannot be
// read (why: the report's unreadable): the manifest and why, and that
// nothing is removed.
std::string UnreadableManifestText(const std::string& install_folder, const std::string& why);

// Removes the temporary files that temps (a manifest's) names, as
// UninstallFolder does first: those in the install folder, and those
// beside launchers the rule allows; what it does goes into report.
void RemoveInstallTemps(const std::string& install_folder, const std::vector<std::string>& temps,
                        const TXdgFolders& xdg, const TLauncherRule& rule, TUninstallReport& report);

// True when rel is a relative name inside a folder: not empty, not
// absolute, no "." or ".." or empty part, no "\".
bool IsSafeRelativeName(const std::string& rel);
