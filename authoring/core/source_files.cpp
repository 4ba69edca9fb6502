/*
 * Judges a compile's source file in two stages and later reopens it for the read. JudgeSourceFile
 * resolves the real path, checks that it lies inside the required folder and classifies it with
 * lstat before any open. It then opens the file without blocking, classifies the descriptor again
 * and keeps its device and inode. OpenSourceFile opens the same real path and refuses it unless it
 * is still that device and inode, as a regular file within the size limit.
 */
#include "authoring/core/source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/archive_format.h"
#include "authoring/core/string_table.h"
#include "platform/core/exceptions.h"
#include "platform/core/paths.h"

namespace {

// The fault of what a stat found, for a regular file or not.
TSourceFault FaultOf(const struct stat& st) {
  // Anything that is not a folder, fifo, socket or regular file is reported as Device; the size is
  // checked only for regular files.
  if (S_ISDIR(st.st_mode)) return TSourceFault::Folder;
  if (S_ISFIFO(st.st_mode)) return TSourceFault::Fifo;
  if (S_ISSOCK(st.st_mode)) return TSourceFault::Socket;
  if (!S_ISREG(st.st_mode)) return TSourceFault::Device;
  if (st.st_size > kMaxMemberSize) return TSourceFault::TooLarge;
  return TSourceFault::None;
}

// Opens a real path for reading without waiting (a fifo), without following
// a link there, and without making a terminal the controlling one.
int OpenWithoutWaiting(const std::string& real) {
  // O_NONBLOCK keeps the open from hanging on a fifo with no writer; O_NOFOLLOW makes it fail when
  // the last component is a symbolic link.
  return ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
}

// A stream that owns the descriptor it reads.
class TOwnedFileStream : public THandleStream {
 public:
  TOwnedFileStream(int fd, const std::string& shown) : THandleStream(fd) { ReportAs(shown); }
  // The stream closes its descriptor, so copying is deleted to keep two objects from closing the
  // same one.
  ~TOwnedFileStream() override { ::close(Handle()); }
  TOwnedFileStream(const TOwnedFileStream&) = delete;
  TOwnedFileStream& operator=(const TOwnedFileStream&) = delete;
};

}  // namespace

TSourceFile JudgeSourceFile(const std::string& native, const std::string& real_folder) {
  TSourceFile file;
  file.real = RealPath(native);
  if (file.real.empty()) return file;  // Missing
  if (!real_folder.empty() && !IsInside(file.real, real_folder)) {
    file.fault = TSourceFault::Outside;
    return file;
  }
  // Judged by what it is before it is opened: opening a device may act.
  struct stat st {};
  // If the path vanished after RealPath, the file counts as Missing with an empty real path.
  if (::lstat(file.real.c_str(), &st) != 0) {
    file.real.clear();
    return file;
  }
  file.fault = FaultOf(st);
  if (file.fault != TSourceFault::None) return file;
  const int fd = OpenWithoutWaiting(file.real);
  if (fd < 0) {
    file.fault = TSourceFault::Unreadable;
    file.error = errno;
    return file;
  }
  // The path may have been replaced between lstat and open, so the opened descriptor is judged
  // again and its device and inode are kept for OpenSourceFile.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    file.fault = TSourceFault::Unreadable;
    file.error = errno;
  } else {
    file.fault = FaultOf(opened);
    file.device = opened.st_dev;
    file.inode = opened.st_ino;
  }
  ::close(fd);
  return file;
}

std::string SourceRefusal(const TSourceFile& file, const std::string& shown) {
  switch (file.fault) {
    case TSourceFault::None:
    case TSourceFault::Missing: return "";
    case TSourceFault::Outside: return loadResString(939) + shown + "\r" + file.real;
    case TSourceFault::Folder: return loadResString(14) + shown + loadResString(920);
    case TSourceFault::Fifo: return loadResString(14) + shown + loadResString(921);
    case TSourceFault::Device: return loadResString(14) + shown + loadResString(922);
    case TSourceFault::Socket: return loadResString(14) + shown + loadResString(923);
    case TSourceFault::TooLarge: return loadResString(14) + shown + loadResString(924);
    case TSourceFault::Unreadable: return loadResString(925) + shown + ": " + std::strerror(file.error);
  }
  return "";
}

std::unique_ptr<THandleStream> OpenSourceFile(const TSourceFile& file, const std::string& shown) {
  const int fd = OpenWithoutWaiting(file.real);
  if (fd < 0) throw EFOpenError(FileFailureText("Cannot open file", shown, errno));
  auto stream = std::make_unique<TOwnedFileStream>(fd, shown);
  struct stat st {};
  // The stream already owns the descriptor, so a throw here closes it as the stack unwinds.
  if (::fstat(fd, &st) != 0 || st.st_dev != file.device || st.st_ino != file.inode ||
      FaultOf(st) != TSourceFault::None)
    throw EFOpenError("Cannot open file \"" + shown + "\": it is no longer the file that was checked");
  return stream;
}
