/*
 * Converts POSIX file metadata to and from the packed DOS date and attribute forms. Dates go
 * through localtime_r and mktime, so both directions use local time. Functions given a name map it
 * with NativePath first, and those given a descriptor use it as is.
 */
#include "platform/core/file_info.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>


#include "platform/core/paths.h"

int32_t UnixToDosDateTime(time_t t) {
  struct tm tm {};
  // A failed conversion or a year before 1980 packs as 1980, month 1 (bit 21), day 1 (bit 16),
  // midnight.
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return (1 << 21) | (1 << 16);
  // The year field has 7 bits, so any year after 2107 is held at 2107.
  if (tm.tm_year > 80 + 127) tm.tm_year = 80 + 127;
  uint32_t date = (static_cast<uint32_t>(tm.tm_year - 80) << 9) | (static_cast<uint32_t>(tm.tm_mon + 1) << 5) |
                  static_cast<uint32_t>(tm.tm_mday);
  // Seconds keep only even values: 59 packs as 29 and unpacks as 58.
  uint32_t time = (static_cast<uint32_t>(tm.tm_hour) << 11) | (static_cast<uint32_t>(tm.tm_min) << 5) |
                  static_cast<uint32_t>(tm.tm_sec / 2);
  return static_cast<int32_t>((date << 16) | time);
}

time_t DosDateTimeToUnix(int32_t dos) {
  uint32_t v = static_cast<uint32_t>(dos);
  struct tm tm {};
  tm.tm_year = static_cast<int>((v >> 25) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((v >> 21) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>((v >> 16) & 0x1F);
  tm.tm_hour = static_cast<int>((v >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((v >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>((v & 0x1F) * 2);
  // The value -1 lets mktime work out whether daylight saving applied on that date.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

int32_t FileGetDate(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return 0;
  return UnixToDosDateTime(st.st_mtime);
}

bool FileSetDate(int fd, int32_t dos) {
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = DosDateTimeToUnix(dos);
  ts[0].tv_nsec = ts[1].tv_nsec = 0;
  return ::futimens(fd, ts) == 0;
}

int32_t FileAge(const std::string& path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return -1;
  return UnixToDosDateTime(st.st_mtime);
}

namespace {
int32_t AttrFromStat(const struct stat& st) {
  int32_t a = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
  if ((st.st_mode & S_IWUSR) == 0) a |= faReadOnly;
  return a;
}
}  // namespace

int32_t FileGetAttr(const std::string& path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return -1;
  return AttrFromStat(st);
}

int32_t FileGetAttrFd(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return AttrFromStat(st);
}

bool FileSetAttr(const std::string& path, int32_t attr) {
  std::string p = NativePath(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  // Only the permission bits are kept, so chmod gets a mode without the file type.
  mode_t mode = st.st_mode & 07777;
  mode = (attr & faReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  return ::chmod(p.c_str(), mode) == 0;
}

int64_t DiskFree(const std::string& path) {
  std::string p = path.empty() ? std::string(".") : NativePath(path);
  struct statvfs sv;
  // Climbs to the nearest path that statvfs accepts, and stops when the parent is the path itself
  // or after 4096 steps.
  for (int guard = 0; guard < 4096; ++guard) {
    if (::statvfs(p.c_str(), &sv) == 0) return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
    std::string parent = ExtractFileDir(p);
    if (parent.empty()) parent = ".";
    if (parent == p) break;
    p = parent;
  }
  return -1;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(NativePath(a).c_str(), &sa) != 0 || ::stat(NativePath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsWindowsProgram(const std::string& path) {
  char head[2] = {0, 0};
  // The path is opened as given, not through NativePath, and a file shorter than two bytes is no
  // program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n = ::read(fd, head, 2);
  ::close(fd);
  return n == 2 && head[0] == 'M' && head[1] == 'Z';
}
