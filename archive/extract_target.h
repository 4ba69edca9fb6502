// Where expanded members are written: maps a member's relative path to a
// real Linux folder and file name under one root folder, and writes the file
// there through a temporary name.
//
// Names are matched without regard to case, as NativePath does, but each
// folder is read once per extraction run and then kept up to date with what
// the run itself creates, so extracting many members into one folder stays
// linear. A path is accepted only when the real path of the folder it lands
// in lies under the root's real path: a symlinked folder that already exists
// inside the target may be used when it points inside the target, and is
// refused when it points anywhere else.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

class TExtractTarget {
 public:
  // root: a Linux path; "" means the current folder.
  explicit TExtractTarget(const std::string& native_root);

  // Resolves the components of relative (separated by "\" or "/"; the last
  // is the file name) under the root. Missing folders are made when
  // make_directories is set. On success real_dir is the real path of the
  // file's folder and leaf the name to write (an existing name that matches
  // without regard to case, else the given one). On failure why says what
  // was wrong; refused is set when the path would leave the root (as
  // opposed to a folder that could not be made or is a file).
  bool Resolve(const std::string& relative, bool make_directories, std::string& real_dir, std::string& leaf,
               std::string& why, bool& refused);

  // Records a name that now exists in real_dir (after a file was written).
  void Added(const std::string& real_dir, const std::string& name);

 private:
  using Folder = std::map<std::string, std::vector<std::string>>;  // lower-case name -> real names
  Folder& Listing(const std::string& real_dir);
  std::string Match(const std::string& real_dir, const std::string& name);

  // The root's real path, or "" when it does not exist (nothing can then be
  // written).
  std::string root_real_;
  std::map<std::string, Folder> folders_;
};

// A file being expanded: created under a temporary name in its folder with
// mode 0666 less the umask, and renamed over its target only once the
// member has passed its checks. Nothing follows a symlink: the temporary
// name is created exclusively, and renaming replaces a link, not what it
// points to.
class TPendingFile {
 public:
  TPendingFile(const std::string& real_dir, const std::string& leaf);
  ~TPendingFile() { Discard(); }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  // Clears the owner's write permission (the read-only attribute).
  void MakeReadOnly();
  bool Commit();
  void Discard();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};
