// The programs a setup folder carries go without their debug information: a
// build made with it (RelWithDebInfo) has a viewer several times the size
// it needs. The build's own files are only ever read: a copy is made in a
// private temporary folder and the debug sections are removed from that
// copy with binutils' strip. Where strip is missing, or the file is no
// program it knows, the copy stays whole.
#pragma once

#include <cstdint>
#include <string>

#include "authoring/core/general.h"

// The size a copy of path will have without debug information, from the
// section table of an ELF file (its size less the size of its ".debug" and
// ".zdebug" sections); the file size for any other file; -1 when it is
// missing.
int64_t programSizeWithoutDebugInfo(const std::string& path);

class TProgramCopy {
 public:
  // Copies source (a Linux or stored path) into a new private folder under
  // its own file name and strips the copy.
  explicit TProgramCopy(const std::string& source);
  // Removes the copy and its folder.
  ~TProgramCopy();
  TProgramCopy(const TProgramCopy&) = delete;
  TProgramCopy& operator=(const TProgramCopy&) = delete;

  // The copy, or "" when source could not be copied.
  const std::string& Path() const { return path_; }
  // Why there is no copy: the file that could not be read or written (the
  // copy, or the temporary folder that could not be made) and the system's
  // reason; empty when source is missing.
  const TCopyFailure& Failure() const { return failure_; }
  // The folder holding the copy, ending in "/" ("" when there is none).
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::string path_;
  TCopyFailure failure_;
};
