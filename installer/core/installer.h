// Installing a setup folder for the current user: the viewer (expanded from
// "fvviewer.dat", or copied), the splash bitmap, the publications (copied,
// or joined from the "Book" nn ".dat" pieces of the "Disk_" nn folders in
// the sizes the line list gives), the external image folder a publication
// names in its settings (copied from the setup folder, where the setup
// builder wrote it), their icons as PNG files, a launcher per
// publication in a menu folder named by the group, and the install manifest
// that the uninstaller reads.
//
// Everything goes into ${XDG_DATA_HOME:-~/.local/share}/<name>, where name
// comes from the proposed installation path of the line list, except the
// launcher files, which go into the user's applications, desktop-directories
// and merged-menus folders. Names from the setup folder are never used as
// paths unless they are plain file names.
#pragma once

#include <functional>
#include <string>

#include "installer/core/install_manifest.h"
#include "installer/core/setup_list.h"
#include "platform/core/exceptions.h"
#include "publication/setup_names.h"

FV_DECLARE_EXCEPTION(EInstallError, Exception);

struct TInstallRequest {
  std::string setup_folder;  // the folder holding the line list (Disk_01 of a split set)
  TXdgFolders xdg;
  // Turns an icon file into a PNG file; false when it cannot.
  std::function<bool(const std::string& ico, const std::string& png)> convert_icon;
  // Asked when the install folder holds files of something else; false
  // stops the install before anything is written.
  std::function<bool(const std::string& folder)> confirm_existing;
  // The name of each file as it is installed.
  std::function<void(const std::string& name)> progress;
};

struct TInstallResult {
  std::string folder;  // the install folder
  TInstallManifest manifest;
};

// The install folder's name: the last part of the proposed installation
// path (either separator), else the shortcut name, else "FVViewer books",
// made a plain file name; names that the desktop's own folders use are
// given the suffix " books".
std::string InstallFolderName(const TSetupList& list);

// Installs; false when the user declined (nothing written). EInstallError
// (or a file exception) on failure: what was written until then is in the
// manifest, so the uninstaller can take it away.
bool InstallSetup(const TSetupList& list, const TInstallRequest& request, TInstallResult& result);
