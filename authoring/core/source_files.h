// The files a compile reads, judged before the first byte of the archive is
// written and read through a descriptor that is the file judged. A project
// folder may come from elsewhere (a template, a colleague's pages): only
// regular files are read, an outline's file only when its real path lies
// inside the publication folder (a symbolic link inside it is read as its
// target), and each within what an archive member can hold. Opening never
// waits (a fifo does not block it) nor follows a link at the last step, and
// the file opened must be the one judged, so a file swapped for another
// between the check and the read is refused.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/stream.h"

enum class TSourceFault {
  None,        // a regular file that can be read
  Missing,     // nothing there (a link that leads nowhere included)
  Outside,     // its real path lies outside the folder it must lie in
  Folder,      // not a regular file but one of these
  Fifo,
  Device,      // a character or block device
  Socket,
  TooLarge,    // more bytes than an archive member holds
  Unreadable,  // it cannot be opened for reading
};

struct TSourceFile {
  TSourceFault fault = TSourceFault::Missing;
  std::string real;  // its real path (empty when Missing)
  int error = 0;     // the system's reason, for Unreadable
  dev_t device = 0;
  ino_t inode = 0;
};

// Judges the file at native (a Linux path). real_folder, when not empty, is
// the real path of the folder the file must lie in (RealPath, IsInside).
TSourceFile JudgeSourceFile(const std::string& native, const std::string& real_folder);

// The message that names a refused file (shown as the user is shown it):
// "" for None and Missing, which the compile asks about itself.
std::string SourceRefusal(const TSourceFile& file, const std::string& shown);

// Opens a file judged None for reading: EFOpenError naming shown when it
// cannot be opened or is no longer the regular file judged.
std::unique_ptr<THandleStream> OpenSourceFile(const TSourceFile& file, const std::string& shown);
