// Replacing a file without ever leaving it half written: the new contents go
// into a temporary file in the same folder, created exclusively under a
// hidden name of its own, are flushed to the disk and then renamed over the
// old file in one step. A full disk or a crash at any point leaves either
// the old file or the new one, never a truncated one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/stop_signals.h"

// The longest file name (one part of a path) the file systems take, in
// bytes, and how many bytes a temporary name adds to the name it is for.
inline constexpr size_t kMaxFileNameBytes = 255;
inline constexpr size_t kTempNameExtraBytes = 13;
// The name a temporary file beside name takes: ".<name>.<ten random
// letters and digits>~", hidden and unlikely to be taken. A long name is
// cut (at a character) so that the whole stays within kMaxFileNameBytes.
std::string TempNameBeside(const std::string& name);
// The process's file mode creation mask (read without changing it).
mode_t CurrentUmask();

// Creates a new, empty file in the folder of path (a stored or Linux path)
// under a hidden, unique name (".<name>.<random>~") that no existing file
// holds: the file is created exclusively, never opened over another one.
// Its permissions are those of a new file (0666 less the umask). Returns
// its Linux path; EFCreateError when it cannot be made. With noted, the
// name is noted for removal at an abrupt end (stop_signals.h) before the
// file is made, so that no moment passes in which the file stands and a
// signal that ends the program at once would leave it.
std::string CreateTempFileBeside(const std::string& path, std::optional<TRemovedAtAbruptEnd>* noted = nullptr);

// CreateTempFileBeside for callers that want the system's reason: 0 with
// temp set to the new file's Linux path, else the error code (and noted,
// when given, empty).
int MakeTempFileBeside(const std::string& path, std::string& temp,
                       std::optional<TRemovedAtAbruptEnd>* noted = nullptr);

// Flushes an open file's data to the disk; false when that fails.
bool FlushFileToDisk(int fd);

// Renames from (in the folder open as from_dir, or AT_FDCWD) to to (in
// to_dir), never over anything there: 0 when done, else the system's
// reason, EEXIST when to is taken. A file system that cannot rename so
// gets a hard link and the old name removed; one without hard links a
// rename after a last look.
int RenameWithoutReplacing(int from_dir, const std::string& from, int to_dir, const std::string& to);

// Writes all size bytes to fd, again after an interruption or a short
// write: 0 when done, else the system's error code (ENOSPC when the system
// takes no byte). written, when given, receives the bytes written either
// way. Every write to a descriptor goes through here (THandleStream too).
int WriteAll(int fd, const void* data, size_t size, size_t* written = nullptr);

// The step under ReplaceFileContents, for callers that want the system's
// reason rather than an exception: the bytes go into a new file beside
// native_target (a Linux path), are flushed and renamed over native_target
// itself (a symbolic link there is replaced, not followed). The new file
// has the permissions of a new file, or with keep_mode those of an existing
// regular native_target. code is 0 when done, else the system's error code
// with no temporary file left; writing tells that the failure came after
// the temporary file was made and before the rename.
struct TPutResult {
  int code = 0;
  bool writing = false;
};
TPutResult PutFileInPlace(const std::string& native_target, const void* data, size_t size, bool keep_mode);

// Puts the bytes into path as described above. An existing file keeps its
// permissions; a symbolic link keeps pointing at the file it names, which
// is the one replaced. EFCreateError or EWriteError on failure, naming the
// file by its Linux path with the system's reason, the old file untouched
// and no temporary file left behind.
void ReplaceFileContents(const std::string& path, const std::string& bytes);
