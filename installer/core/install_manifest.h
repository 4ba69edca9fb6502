// The install manifest: what an install by our own setup program (or the
// build's install rules) put on the disk, so that the uninstaller removes
// exactly that and nothing else, and a later install replaces only that.
// It lies in the install folder as "fvinstall.manifest", a text file of LF
// lines:
//   Folivane install manifest 3
//   setup <identity of the setup that made the install>
//   file <digest> <name relative to the install folder>
//   launcher <digest> <absolute path of a launcher file>
//   link <absolute path of a symbolic link into the install folder>
//   folder <absolute path of a folder the install made>
//   temp <name of a temporary file the install makes>
// A digest is the SHA-256 of the bytes the install wrote (ContentDigest),
// so that a file is only ever removed or replaced while it still holds
// them: one that no longer does is the user's. Launcher files are the
// ".desktop" entries in the user's applications folder, the ".directory"
// file of the menu folder and the ".menu" file that merges it into the
// applications menu; the setup program's begin with kLauncherPrefix. Links
// are the commands the build's install puts on PATH, pointing at the
// programs in the folder. Folders are those the install made because they
// were missing (the install folder, the folders on the way to it and to
// the launchers and links), so that removing the install takes away those
// that are empty again and never one that was there before.
//
// The setup program's installs name the setup (its identity, from the
// setup's line list and programs): a book's folder belongs to the setup
// that made it, and another setup never installs into it. Their manifest
// is written before the first file and kept current while the install
// runs (install_journal.h): a temporary file is named (relative to the
// install folder, or by its absolute path beside a launcher) before it is
// made, and a file is named with its digest before it is renamed into
// place, so an install stopped at any point leaves nothing that its
// manifest does not account for. Such a manifest may name one file more
// than once; the file is the install's while it holds what any of its
// lines records. A last line without its line end is one the install was
// writing when it stopped, and is left out.
//
// Earlier versions are read too. Version 2 ("Folivane install manifest 2")
// records no digests for files, and for launchers at most a digest of 16
// hexadecimal digits (64-bit FNV-1a, still checked); version 1 also names
// no folders: the uninstaller then takes away the folders that became
// empty inside the install folder, and the install folder. Neither names a
// setup, so a setup program never installs into a folder they describe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publication/setup_names.h"

inline constexpr const char* kManifestHeader = "Folivane install manifest 3";
inline constexpr const char* kSecondManifestHeader = "Folivane install manifest 2";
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

// The digest the manifest records for the bytes of a file: SHA-256, as 64
// lower-case hexadecimal digits.
std::string ContentDigest(const std::string& bytes);

// A file an install wrote: its name (relative to the install folder, or an
// absolute path for a launcher) and the digest of what it wrote, "" when
// the manifest records none.
struct TWrittenFile {
  std::string path;
  std::string digest;
  TWrittenFile() = default;
  TWrittenFile(std::string p, std::string d = "") : path(std::move(p)), digest(std::move(d)) {}
  TWrittenFile(const char* p) : path(p) {}
  bool operator==(const TWrittenFile&) const = default;
};
using TInstalledLauncher = TWrittenFile;

// Whether the regular file at path (no link followed at its last part;
// dir_fd as for openat) holds what one of the digests records. False for
// an empty list, a missing file, a link or anything but a regular file.
bool FileHoldsAnyDigest(int dir_fd, const std::string& path, const std::vector<std::string>& digests);
// Whether a launcher file still holds what the install wrote: a regular
// file (not a link) of at most 1 MB with the recorded digest.
bool LauncherUnchanged(const TInstalledLauncher& launcher);

struct TInstallManifest {
  std::string setup;  // the identity of the setup that made the install, or ""
  std::vector<TWrittenFile> files;
  std::vector<TWrittenFile> launchers;
  std::vector<std::string> links;    // absolute paths
  std::vector<std::string> folders;  // absolute paths
  std::vector<std::string> temps;    // relative to the install folder, or absolute
  bool names_folders = true;         // false for a manifest of the first version

  std::string Text() const;
  // False when the text does not begin with a header line of a version
  // this reads. Lines of other kinds are kept in unknown (the uninstaller
  // reports them).
  bool Parse(const std::string& text, std::vector<std::string>& unknown);
  // The digests the manifest records for the file name (relative) or
  // launcher path, in order.
  std::vector<std::string> DigestsOf(const std::string& name) const;
};

// The lines of a manifest, for a journal that adds them one at a time.
std::string ManifestLine(const char* kind, const TWrittenFile& entry);
std::string ManifestLine(const char* kind, const std::string& value);

// The manifest of an install folder; false when there is none, or it
// cannot be read: it is no regular file of its own (a link, a folder, a
// fifo, a device), it is larger than kMaxManifestBytes or it is not a
// manifest. why, when given, then says which ("" when there is none).
bool ReadInstallManifest(const std::string& install_folder, TInstallManifest& manifest,
                         std::vector<std::string>& unknown, std::string* why = nullptr);
