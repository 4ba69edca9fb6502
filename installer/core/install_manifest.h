// The install manifest: what an install by our own setup program (or the
// build's install rules) put on the disk, so that the uninstaller removes
// exactly that and nothing else. It lies in the install folder as
// "fvinstall.manifest", a text file of LF lines:
//   Folivane install manifest 2
//   file <name relative to the install folder>
//   launcher [<digest>] <absolute path of a launcher file>
//   link <absolute path of a symbolic link into the install folder>
//   folder <absolute path of a folder the install made>
// Launcher files are the ".desktop" entries in the user's applications
// folder, the ".directory" file of the menu folder and the ".menu" file
// that merges it into the applications menu; the setup program's begin
// with kLauncherPrefix. The digest (LauncherDigest) records what the
// install wrote, so that a launcher is only ever removed or replaced while
// it still holds that (the setup program always records one). Links are
// the commands the build's install puts on PATH, pointing at the programs
// in the folder. Folders are those the install made because they were
// missing (the install folder, the folders on the way to it and to the
// launchers and links), so that removing the install takes away those that
// are empty again and never one that was there before. Both write the
// manifest last, from what that run wrote.
//
// Manifests of the first version ("Folivane install manifest 1") name no
// folders: the uninstaller then takes away the folders that became empty
// inside the install folder, and the install folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publication/setup_names.h"

inline constexpr const char* kManifestHeader = "Folivane install manifest 2";
inline constexpr const char* kFirstManifestHeader = "Folivane install manifest 1";
// A manifest larger than this is none that an install wrote.
inline constexpr int64_t kMaxManifestBytes = int64_t{64} << 20;

// The user's folders that launchers go into, from XDG_DATA_HOME and
// XDG_CONFIG_HOME (defaults ~/.local/share and ~/.config). No trailing "/".
struct TXdgFolders {
  std::string data_home;
  std::string config_home;
  std::string Applications() const { return data_home + "/applications"; }
  std::string DesktopDirectories() const { return data_home + "/desktop-directories"; }
  std::string MergedMenus() const { return config_home + "/menus/applications-merged"; }
  // From the environment; empty folders when HOME is not set either.
  static TXdgFolders FromEnvironment();
};

// Every launcher file an install makes has a name beginning with this.
inline constexpr const char* kLauncherPrefix = "fvbook-";

// The digest of a launcher file's bytes: 16 lower-case hexadecimal digits
// (64-bit FNV-1a).
std::string LauncherDigest(const std::string& bytes);

struct TInstalledLauncher {
  std::string path;    // absolute
  std::string digest;  // of the bytes written; "" when not recorded
  bool operator==(const TInstalledLauncher&) const = default;
};

// Whether a launcher file still holds what the install wrote: a regular
// file (not a link) whose bytes have the recorded digest.
bool LauncherUnchanged(const TInstalledLauncher& launcher);

struct TInstallManifest {
  std::vector<std::string> files;  // relative to the install folder
  std::vector<TInstalledLauncher> launchers;
  std::vector<std::string> links;    // absolute paths
  std::vector<std::string> folders;  // absolute paths
  bool names_folders = true;         // false for a manifest of the first version

  std::string Text() const;
  // False when the text does not begin with a header line of either
  // version. Lines of other kinds are kept in unknown (the uninstaller
  // reports them).
  bool Parse(const std::string& text, std::vector<std::string>& unknown);
};

// The manifest of an install folder; false when there is none, it is not a
// manifest or it is larger than kMaxManifestBytes.
bool ReadInstallManifest(const std::string& install_folder, TInstallManifest& manifest,
                         std::vector<std::string>& unknown);
// Writes the manifest (a temporary file renamed into place); false on failure.
bool WriteInstallManifest(const std::string& install_folder, const TInstallManifest& manifest);
