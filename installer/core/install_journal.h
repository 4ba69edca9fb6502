// An install's manifest while the install runs: there before the first
// file is written and kept current line by line, each line on the disk
// before the step it tells of (a temporary file named before it is made, a
// file named with its digest before it is renamed into place), so that an
// install stopped at any point (a signal, a full disk, a crash, a power
// cut) leaves nothing its manifest does not account for: it can be
// finished by installing again, or removed. When the install ends the
// manifest is written whole again, one line per entry.
#pragma once

#include <string>

#include "installer/core/install_manifest.h"

class TManifestJournal {
 public:
  TManifestJournal() = default;
  ~TManifestJournal();
  TManifestJournal(const TManifestJournal&) = delete;
  TManifestJournal& operator=(const TManifestJournal&) = delete;

  // Starts the manifest of the install folder open as folder_fd (which
  // stays the caller's; folder_path names it in messages): with earlier
  // set, the manifest there is added to (earlier is what it says);
  // otherwise a new one is made that names the setup and the folders in
  // first. EInstallError when it cannot be written (a new one is then
  // not left behind).
  void Start(int folder_fd, const std::string& folder_path, const TInstallManifest* earlier,
             const TInstallManifest& first);

  // Each adds one line and flushes it to the disk.
  void AddTemp(const std::string& name);
  void AddFile(const TWrittenFile& file);
  void AddLauncher(const TWrittenFile& launcher);
  void AddFolder(const std::string& folder);

  // What the manifest says so far.
  const TInstallManifest& Current() const { return current_; }

  // Writes the manifest whole, as manifest gives it, through a temporary
  // file that the manifest names first.
  void Rewrite(const TInstallManifest& manifest);

 private:
  void Append(const std::string& line);
  [[noreturn]] void Fail(int code) const;

  int folder_fd_ = -1;
  int fd_ = -1;
  std::string path_;
  TInstallManifest current_;
};
