// Installing a setup folder for the current user: the viewer (expanded from
// "fvviewer.dat", or copied), the splash bitmap, the publications (copied,
// or joined from the "Book" nn ".dat" pieces of the "Disk_" nn folders in
// the sizes the line list gives), the external image folder a publication
// names in its settings (copied from the setup folder, where the setup
// builder wrote it), their icons as PNG files, a launcher per
// publication in a menu folder named by the group, and the install manifest
// that the uninstaller reads.
//
// Every file goes into the install folder, one folder of the installer's
// own: ${XDG_DATA_HOME:-~/.local/share}/fvbooks/<name>, where name comes
// from the proposed installation path of the line list. Only the launcher
// files go elsewhere, into the user's applications, desktop-directories and
// merged-menus folders, under names of the installer's own. Nothing of the
// setup folder's names can lead out of the install folder (see
// install_folder.h), nothing is read from the setup folder but regular files
// that really lie inside it (see setup_source.h), and no file is replaced
// that the earlier install of the same folder did not write, or that was
// changed since.
//
// A book's folder belongs to the setup that made it: the manifest records
// the setup's identity (a digest of its line list, of the programs, splash
// picture and icons it carries, and of the bytes of its publications).
// Another setup whose name gives the same folder, a look-alike with only
// another publication among them, installs beside it, into <name>-2,
// <name>-3, ... A folder of an install whose manifest names no setup counts
// as another setup's; one whose manifest names the setup as earlier
// versions did (without its publications' bytes) is this setup's only
// when every publication it placed holds this setup's bytes. The manifest
// is there before the first file is written and kept current
// (install_journal.h): an install stopped by a signal, or killed, is
// finished by installing the same setup again, or taken away by the
// uninstaller. An install that fails while it runs (a full disk, a file it
// cannot read) takes away what it wrote, its manifest and the folders it
// made included; over an earlier install of the same setup it leaves that
// install as it was.
//
// Publications are installed under their names as UTF-8 (a name the list
// gives in Windows-1252 is converted, as names are shown), so that the
// launchers, which are UTF-8, name them; two names that would become one
// are refused, and so is a name longer than the file system takes, before
// anything is written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/core/install_folder.h"
#include "installer/core/install_manifest.h"
#include "installer/core/setup_list.h"
#include "publication/setup_names.h"

// The installer's own folder under the user's data folder, which holds one
// install folder per install.
inline constexpr const char* kBooksFolder = "fvbooks";

struct TInstallRequest {
  std::string setup_folder;  // the folder holding the line list (Disk_01 of a split set)
  TXdgFolders xdg;
  // Turns the bytes of an icon file into the bytes of a PNG file; false
  // when it cannot.
  std::function<bool(const std::string& ico, std::string& png)> convert_icon;
  // Asked when the install folder holds files of something else; false
  // stops the install before anything is written.
  std::function<bool(const std::string& folder)> confirm_existing;
  // Each file as it is installed, by its name in the install folder.
  std::function<void(const std::string& name)> progress;
  // Asked between the blocks of every file read or written; false stops
  // the install (EInstallStopped).
  std::function<bool()> keep_going;
};

struct TInstallResult {
  std::string folder;  // the install folder
  TInstallManifest manifest;
};

// Who a setup is: the identity its installs record, made of its line list,
// of what it carries that is not a publication (the viewer, the setup
// program, the splash picture, the icons) and of the publications' own
// bytes, all by their digests; and, to judge installs made by earlier
// versions, the identity they recorded (the same without the
// publications' bytes) and the digest of each publication.
struct TSetupIdentity {
  std::string identity;
  std::string without_publications;
  std::vector<std::string> publications;
};
// The identity of the setup folder (reading it whole, asking keep_going
// between blocks). EInstallError when the folder is no complete setup.
TSetupIdentity SetupIdentityOf(const TSetupList& list, const std::string& setup_folder,
                               const std::function<bool()>& keep_going = {});

// The install folder's name: the last part of the proposed installation
// path (either separator), else the shortcut name, else "FVViewer books",
// made a plain file name.
std::string InstallFolderName(const TSetupList& list);
// The install folder an install of the setup folder would go into now:
// the books folder of the user's data folder, then the install folder's
// name (as UTF-8, cut to what the file system takes), or the first free
// name beside it when another setup's install is there (telling which
// reads the publications whole, asking keep_going between blocks). The
// first name when the setup folder cannot be read, or keep_going stopped.
std::string InstallFolderPath(const TSetupList& list, const std::string& setup_folder, const TXdgFolders& xdg,
                              const std::function<bool()>& keep_going = {});
// The first of those names, found without reading anything.
std::string FirstInstallFolderPath(const TSetupList& list, const TXdgFolders& xdg);

// Installs; false when the user declined (nothing written). EInstallError
// (EInstallStopped when keep_going stopped it, or a file exception) on
// failure. Stopped, what was written until then is in the manifest, so
// that the same setup finishes it or the uninstaller takes it away;
// failed, it is taken away (over an earlier install of the same setup,
// that install stays as it was). No temporary file is left.
bool InstallSetup(const TSetupList& list, const TInstallRequest& request, TInstallResult& result);
