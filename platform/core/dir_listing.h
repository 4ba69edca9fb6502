// Directory listings in one fixed order, and the check that a folder does
// not hold two names that differ only in case (stored paths are lower case,
// so such names could not be told apart).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TDirEntry {
  std::string name;
  bool is_directory = false;
  int64_t size = 0;
  // Identity of the file (after following links), to notice cycles.
  uint64_t device = 0;
  uint64_t inode = 0;
};

// The entries of a directory (a Linux path): "." and ".." first, then the
// other names in case-insensitive byte order (ASCII letters folded to lower
// case; names equal that way in the order of their bytes). Raises
// EInOutError when the directory cannot be read.
std::vector<TDirEntry> ListDirectory(const std::string& native_dir);

// The first two entries of a listing whose names differ only in the case of
// ASCII letters; false when there are none.
bool FindCaseClash(const std::vector<TDirEntry>& entries, size_t& first, size_t& second);

// Checks many paths for case clashes, reading each folder only once (so that
// checking every file of a large folder stays linear).
class TCaseClashChecker {
 public:
  // As PathHasCaseClash.
  bool HasClash(const std::string& path, std::string& first, std::string& second);
  // As HasClash; without a clash, native receives the Linux path of the
  // existing file or folder the path names, or "" when it does not exist.
  // Mapping many paths this way reads each folder once, where NativePath
  // reads a folder for every name whose case differs from the stored one.
  bool Resolve(const std::string& path, std::string& native, std::string& first, std::string& second);

 private:
  // Folded name -> the real names of one folder.
  using Folder = std::map<std::string, std::vector<std::string>>;
  const Folder& Listing(const std::string& native_dir);
  std::map<std::string, Folder> folders_;
};

// Walks a stored or Linux path from the root, matching each component as
// NativePath does. True when some folder on the way holds two names equal to
// the component without regard to case; first and second then receive the
// two Linux paths.
bool PathHasCaseClash(const std::string& path, std::string& first, std::string& second);
