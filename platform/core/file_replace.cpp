/*
 * Puts new contents into files through hidden temporary files in the same folder.
 * MakeTempFileBeside creates randomly named files exclusively. PutFileInPlace writes, flushes and
 * renames one over the target, then flushes the folder. ReplaceFileContents follows links first
 * and turns failure codes into exceptions.
 */
#include "platform/core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/windows1252.h"

mode_t CurrentUmask() {
  // The umask can only be read by setting it; put it straight back.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string TempNameBeside(const std::string& name) {
  // The generator is seeded once per process from random_device mixed with the pid, and later
  // calls continue the same sequence.
  static std::mt19937_64 rng(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The name is cut so that the whole fits the file system's longest name.
  std::string s = "." + Utf8Prefix(name, kMaxFileNameBytes - kTempNameExtraBytes) + ".";
  for (int i = 0; i < 10; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s + "~";
}

namespace {

// The file a path names, following symbolic links to their end.
std::string ResolvedTarget(const std::string& native) {
  std::string real = RealPath(native);
  return real.empty() ? native : real;
}

}  // namespace

int MakeTempFileBeside(const std::string& path, std::string& temp, std::optional<TRemovedAtAbruptEnd>* noted) {
  std::string native = NativePath(path);
  size_t slash = native.find_last_of('/');
  // dir keeps its trailing slash, so dir + leaf joins; an empty dir means the current folder.
  std::string dir = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // The folder's real path, for the noted name: the file does not stand yet.
  const std::string real_dir = noted ? RealPath(dir.empty() ? "." : dir) : std::string();
  const mode_t mode = 0666 & ~CurrentUmask();
  int code = EEXIST;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string leaf = TempNameBeside(name);
    temp = dir + leaf;
    if (noted && !real_dir.empty()) noted->emplace(real_dir + "/" + leaf);
    // O_EXCL makes open fail with EEXIST on a taken name, and fchmod then changes 0600 to the
    // wanted mode.
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      code = errno;
      if (noted) noted->reset();
      // Only EEXIST gets a new name, up to 100 tries; after 100 taken names the code stays EEXIST.
      if (code == EEXIST) continue;
      break;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    return 0;
  }
  temp.clear();
  return code;
}

std::string CreateTempFileBeside(const std::string& path, std::optional<TRemovedAtAbruptEnd>* noted) {
  std::string temp;
  if (int code = MakeTempFileBeside(path, temp, noted))
    throw EFCreateError(FileFailureText("Cannot create file", path, code));
  return temp;
}

bool FlushFileToDisk(int fd) { return ::fsync(fd) == 0; }

int RenameWithoutReplacing(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  if (::renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means RENAME_NOREPLACE is not supported here; any other error, EEXIST
  // included, is the answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // linkat never replaces an existing name, so linking and then unlinking the old name moves the
  // file without overwriting anything.
  if (::linkat(from_dir, from.c_str(), to_dir, to.c_str(), 0) == 0) {
    ::unlinkat(from_dir, from.c_str(), 0);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat st;
  // AT_SYMLINK_NOFOLLOW makes even a dangling symbolic link count as taken.
  if (::fstatat(to_dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(from_dir, from.c_str(), to_dir, to.c_str()) == 0 ? 0 : errno;
}

int WriteAll(int fd, const void* data, size_t size, size_t* written) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  int code = 0;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes ends the loop as ENOSPC instead of being retried forever.
    if (n <= 0) {
      code = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (written) *written = done;
  return code;
}

TPutResult PutFileInPlace(const std::string& native_target, const void* data, size_t size, bool keep_mode) {
  TPutResult r;
  std::string temp;
  r.code = MakeTempFileBeside(native_target, temp);
  if (r.code != 0) return r;
  r.writing = true;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) r.code = errno;
  struct stat st;
  // A missing or non-regular target leaves the temporary file with new-file permissions.
  if (r.code == 0 && keep_mode && ::stat(native_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd, st.st_mode & 07777);
  if (r.code == 0) r.code = WriteAll(fd, data, size);
  if (r.code == 0 && !FlushFileToDisk(fd)) r.code = errno;
  if (fd >= 0 && ::close(fd) != 0 && r.code == 0) r.code = errno;
  if (r.code == 0) {
    // The flag is cleared before the rename, so a failed rename reports as a create failure rather
    // than a write failure.
    r.writing = false;
    if (std::rename(temp.c_str(), native_target.c_str()) != 0) r.code = errno;
  }
  if (r.code != 0) {
    ::unlink(temp.c_str());
    return r;
  }
  // The rename itself reaches the disk with the folder's entry.
  std::string dir = native_target.substr(0, native_target.find_last_of('/') + 1);
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return r;
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
  TPutResult r = PutFileInPlace(ResolvedTarget(NativePath(path)), bytes.data(), bytes.size(), true);
  if (r.code == 0) return;
  if (r.writing) throw EWriteError(FileFailureText("Cannot write file", path, r.code));
  throw EFCreateError(FileFailureText("Cannot create file", path, r.code));
}
