// Reading the files of a setup folder. A setup folder comes from someone
// else (a disk, an unpacked archive), so only regular files that really lie
// inside it are read: a name is walked one part at a time from the folder,
// each part opened without following a symbolic link, so that a link
// anywhere below the folder (the file itself or a folder on the way) is
// never followed out of it. The folder itself is the one the user named,
// wherever its own path leads.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/stream.h"

// A stream over a descriptor of a setup folder's file, opened read-only
// (writing it fails), which it closes.
class TDescriptorStream : public THandleStream {
 public:
  explicit TDescriptorStream(int fd) : THandleStream(fd) {}
  ~TDescriptorStream() override;
  TDescriptorStream(const TDescriptorStream&) = delete;
  TDescriptorStream& operator=(const TDescriptorStream&) = delete;
};

class TSetupSource {
 public:
  // Opens the folder (following its own path). EFOpenError when it is no
  // folder that can be read.
  explicit TSetupSource(const std::string& folder);
  ~TSetupSource();
  TSetupSource(const TSetupSource&) = delete;
  TSetupSource& operator=(const TSetupSource&) = delete;

  // The folder as given.
  const std::string& Folder() const { return folder_; }

  // Names below the folder are relative, their parts separated by "/";
  // a name with an empty, "." or ".." part names nothing.

  // The size of the regular file rel, -1 when there is none.
  int64_t FileSize(const std::string& rel) const;
  // Whether rel is a folder (not a link to one).
  bool IsFolder(const std::string& rel) const;
  // Opens the regular file rel for reading; EFOpenError naming it when
  // there is none. mode receives its permission bits.
  std::unique_ptr<TDescriptorStream> Open(const std::string& rel, mode_t* mode = nullptr) const;
  // Reads at most limit bytes of the regular file rel; false when there is
  // none.
  bool ReadUpTo(const std::string& rel, int64_t limit, std::string& bytes) const;
  // The names of the regular files directly in the folder rel, sorted;
  // links and folders are left out. Empty when rel is no folder.
  std::vector<std::string> FilesIn(const std::string& rel) const;

 private:
  // A descriptor of rel (a folder when folder is set), or -1.
  int OpenBelow(const std::string& rel, bool folder) const;

  std::string folder_;
  int fd_ = -1;
};
