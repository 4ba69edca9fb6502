/*
 * Keeps an ordered list of disk changes: BeforeWrite notes a new file or moves an existing one
 * aside, MadeFolder notes a created folder, Undo reverts the list newest first, and Keep deletes
 * the moved-aside files. Both Undo and Keep clear the list, so the destructor's Undo afterwards
 * does nothing.
 */
#include "authoring/core/folder_changes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/file_replace.h"
#include "platform/core/paths.h"

TFolderChanges::~TFolderChanges() { Undo(); }

bool TFolderChanges::BeforeWrite(const std::string& path, std::string& reason) {
  const std::string native = NativePath(path);
  struct stat st;
  // lstat, not stat, so a symbolic link is itself moved aside rather than its target; any lstat
  // failure counts as a new file.
  if (::lstat(native.c_str(), &st) != 0) {
    changes_.push_back({native, "", false});
    return true;
  }
  if (S_ISDIR(st.st_mode)) return true;  // writing there fails; nothing to put back
  const size_t slash = native.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  int code = EEXIST;
  // Up to 100 hidden names are tried while the rename finds the name taken; any other error ends
  // the loop at once.
  for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
    const std::string aside = dir + TempNameBeside(name);
    // A file of the user's that happens to have the hidden name is never
    // replaced.
    code = RenameWithoutReplacing(AT_FDCWD, native, AT_FDCWD, aside);
    if (code == 0) {
      changes_.push_back({native, aside, false});
      return true;
    }
  }
  reason = std::strerror(code);
  return false;
}

void TFolderChanges::MadeFolder(const std::string& dir) {
  std::string d = NativePath(dir);
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  changes_.push_back({d, "", true});
}

void TFolderChanges::Undo() {
  // Newest first, so files written into a folder the build made are gone before rmdir tries that
  // folder.
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    if (it->folder) {
      ::rmdir(it->path.c_str());  // only when empty: a folder the user filled meanwhile stays
    } else if (!it->aside.empty()) {
      std::rename(it->aside.c_str(), it->path.c_str());
    } else {
      struct stat st;
      if (::lstat(it->path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(it->path.c_str());
    }
  }
  changes_.clear();
}

void TFolderChanges::Keep() {
  for (const Change& c : changes_)
    if (!c.aside.empty()) ::unlink(c.aside.c_str());
  changes_.clear();
}
