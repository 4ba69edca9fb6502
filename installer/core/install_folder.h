// The folder one install writes into: <books folder>/<name>, where the books
// folder is the installer's own folder under the user's data folder and
// name is one plain file name. Nothing of a setup folder's names can lead
// out of it: the folder is opened once without following a link, and every
// file is written relative to it (or to a folder directly in it, opened the
// same way) through a temporary file that is renamed into place when whole.
// A file is only ever replaced while it holds what the earlier install of
// this folder wrote (its manifest records the digest); every other name
// must be free.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "installer/core/install_manifest.h"
#include "platform/core/exceptions.h"

FV_DECLARE_EXCEPTION(EInstallError, Exception);
// What an install raises when it was asked to stop (a signal, the window's
// Cancel) between two steps.
FV_DECLARE_EXCEPTION(EInstallStopped, EInstallError);

// Creates path and every missing folder above it, outermost first; each
// folder made is appended to created. EInstallError naming the folder that
// could not be made, and why.
void MakeFoldersRecorded(const std::string& path, std::vector<std::string>& created);

// Reads up to count bytes into buffer; the number read.
using TReadBlock = std::function<int64_t(uint8_t* buffer, int64_t count)>;
// A TReadBlock that gives bytes from their start (bytes must outlive it).
TReadBlock ReadFromBytes(const std::string& bytes);

// What writing one file tells the install as it goes, and asks it.
struct TWriteSteps {
  // The temporary file's name, before it is made.
  std::function<void(const std::string& temp)> making_temp;
  // The digest of what was written, once the file is whole and before it
  // is renamed into place.
  std::function<void(const std::string& digest)> placing;
  // Between blocks of a long file: throws (EInstallStopped) to stop.
  std::function<void()> between_blocks;
};

// Writes size bytes, taken from read, into the file name of the folder open
// as dir_fd: into a new temporary file beside it, flushed, then renamed into
// place, over an existing file only when may_replace. shown names the file
// in messages. EInstallError naming it and the system's reason when it
// cannot be written, when read gives fewer bytes, or when the name is
// taken and may not be replaced; the temporary file is then gone and the
// name as it was.
void PutFileAt(int dir_fd, const std::string& name, const std::string& shown, int64_t size, const TReadBlock& read,
               mode_t mode, bool may_replace, const TWriteSteps& steps);

class TInstallFolder {
 public:
  TInstallFolder(std::string books_folder, std::string name);
  ~TInstallFolder();
  TInstallFolder(const TInstallFolder&) = delete;
  TInstallFolder& operator=(const TInstallFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The folder's descriptor once it is open (after Look found it, or
  // Create), else -1.
  int Fd() const { return fd_; }

  // Looks at what is there, changing nothing: false when the folder does not
  // exist yet. EInstallError when its name leads to something that is not a
  // folder of its own (a link, a file).
  bool Look();
  // After Look: the manifest an earlier install left here, read without
  // following a link; false when there is none. EInstallError when a file
  // of the manifest's name is there that is no manifest.
  bool ReadEarlierManifest(TInstallManifest& earlier, std::vector<std::string>& unknown);
  // After Look: whether the folder holds anything.
  bool HasEntries();
  // After Look, before anything is written: every file this install writes
  // (relative names, "name" or "folder/name") must be free, or a regular
  // file that still holds what the earlier install wrote; every folder it
  // writes into must be free or a real folder. EInstallError naming the
  // first that is not.
  void CheckNames(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                  const TInstallManifest& earlier);

  // Creates the books folder and the install folder where missing; each
  // folder made is appended to created.
  void Create(std::vector<std::string>& created);
  // Creates a folder directly in the install folder where missing; true
  // when it was made.
  bool MakeFolder(const std::string& rel);
  // Writes the file rel as PutFileAt does; a file that CheckNames found to
  // be the earlier install's, or that this install wrote, is replaced.
  void Write(const std::string& rel, int64_t size, const TReadBlock& read, mode_t mode, const TWriteSteps& steps);

 private:
  int OpenParent(const std::string& rel, std::string& name);

  std::string books_;
  std::string name_;
  std::string path_;
  int fd_ = -1;
  std::set<std::string> replaceable_;  // files of the earlier install, as checked
};

// The permission bits of an installed copy: those of a program (0755) or
// of a data file (0644), less the umask, and never more than the source
// gives its group and others (a program runs for those who may read it).
mode_t InstalledMode(bool program, mode_t source_mode);
