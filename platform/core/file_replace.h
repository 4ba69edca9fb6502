// Replacing a file without ever leaving it half written: the new contents go
// into a temporary file in the same folder, created exclusively under a
// hidden name of its own, are flushed to the disk and then renamed over the
// old file in one step. A full disk or a crash at any point leaves either
// the old file or the new one, never a truncated one.
#pragma once

#include <sys/types.h>

#include <string>

// The name a temporary file beside name takes: ".<name>.<ten random
// letters and digits>~", hidden and unlikely to be taken.
std::string TempNameBeside(const std::string& name);
// The process's file mode creation mask (read without changing it).
mode_t CurrentUmask();

// Creates a new, empty file in the folder of path (a stored or Linux path)
// under a hidden, unique name (".<name>.<random>~") that no existing file
// holds: the file is created exclusively, never opened over another one.
// Its permissions are those of a new file (0666 less the umask). Returns
// its Linux path; EFCreateError when it cannot be made.
std::string CreateTempFileBeside(const std::string& path);

// Flushes an open file's data to the disk; false when that fails.
bool FlushFileToDisk(int fd);

// Puts the bytes into path as described above. An existing file keeps its
// permissions; a symbolic link keeps pointing at the file it names, which
// is the one replaced. EFCreateError or EWriteError on failure, naming the
// file by its Linux path with the system's reason, the old file untouched
// and no temporary file left behind.
void ReplaceFileContents(const std::string& path, const std::string& bytes);
