/*
 * Reads the files of a setup folder through a descriptor held open on it, so that every name is
 * resolved from that folder and not from a path. OpenBelow splits a relative name with Parts and
 * opens it one part at a time with openat, closing each folder it passes. FileSize, IsFolder,
 * Open, ReadUpTo and FilesIn each go through OpenBelow and close the descriptor it returns, except
 * Open, which hands it to a TDescriptorStream that closes it when destroyed.
 */
#include "installer/core/setup_source.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/exceptions.h"

TDescriptorStream::~TDescriptorStream() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// The parts of a relative name; empty when one of them is empty, "." or "..".
std::vector<std::string> Parts(const std::string& rel) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop runs while start equals the size, so a trailing slash yields an empty last part and
  // the name is refused: "a/" names nothing, while "a/b" gives "a" and "b".
  while (start <= rel.size()) {
    size_t slash = rel.find('/', start);
    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return {};
    parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

TSetupSource::TSetupSource(const std::string& folder) : folder_(folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError("Cannot open the folder \"" + folder + "\"");
}

TSetupSource::~TSetupSource() {
  if (fd_ >= 0) ::close(fd_);
}

int TSetupSource::OpenBelow(const std::string& rel, bool folder) const {
  std::vector<std::string> parts = Parts(rel);
  if (parts.empty()) return -1;
  // The walk starts from the folder's own descriptor, which is never closed here; only descriptors
  // the walk opened are closed.
  int dir = fd_;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // O_NOFOLLOW refuses a link as the last part; O_DIRECTORY with it refuses
    // a link as a folder on the way. Only a regular file is opened as the
    // last part (a device or fifo is never opened at all).
    struct stat st;
    if (last && !folder &&
        (::fstatat(dir, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))) {
      if (dir != fd_) ::close(dir);
      return -1;
    }
    // O_NONBLOCK keeps the open of the last part from waiting should the entry no longer be a
    // regular file when it is opened; the fstat below then refuses it.
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last && !folder ? O_NONBLOCK : O_DIRECTORY);
    int fd = ::openat(dir, parts[i].c_str(), flags);
    if (dir != fd_) ::close(dir);
    if (fd < 0) return -1;
    dir = fd;
  }
  struct stat st;
  // The type is checked on the descriptor actually opened, not on the name checked before.
  if (::fstat(dir, &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))) {
    ::close(dir);
    return -1;
  }
  // The file is known to be regular by now, so reads go back to blocking.
  if (!folder) ::fcntl(dir, F_SETFL, ::fcntl(dir, F_GETFL) & ~O_NONBLOCK);
  return dir;
}

int64_t TSetupSource::FileSize(const std::string& rel) const {
  int fd = OpenBelow(rel, false);
  if (fd < 0) return -1;
  struct stat st;
  int64_t size = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  ::close(fd);
  return size;
}

bool TSetupSource::IsFolder(const std::string& rel) const {
  int fd = OpenBelow(rel, true);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::unique_ptr<TDescriptorStream> TSetupSource::Open(const std::string& rel, mode_t* mode) const {
  int fd = OpenBelow(rel, false);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + folder_ + "/" + rel + "\"");
  struct stat st;
  if (mode) *mode = ::fstat(fd, &st) == 0 ? st.st_mode & 07777 : 0;
  return std::make_unique<TDescriptorStream>(fd);
}

bool TSetupSource::ReadUpTo(const std::string& rel, int64_t limit, std::string& bytes) const {
  int fd = OpenBelow(rel, false);
  if (fd < 0) return false;
  // From here the stream owns fd, so each return below closes it.
  TDescriptorStream in(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  // The buffer holds at most limit bytes: a 5000-byte file with a limit of 1000 gets 1000. A
  // shorter read shrinks it to what was read.
  bytes.assign(static_cast<size_t>(std::min<int64_t>(st.st_size, limit)), '\0');
  bytes.resize(static_cast<size_t>(in.Read(bytes.data(), static_cast<int64_t>(bytes.size()))));
  return true;
}

std::vector<std::string> TSetupSource::FilesIn(const std::string& rel) const {
  std::vector<std::string> names;
  int fd = OpenBelow(rel, true);
  if (fd < 0) return names;
  // On success the DIR owns fd and closedir closes it; on failure fd is closed by hand.
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return names;
  }
  while (dirent* e = ::readdir(d)) {
    struct stat st;
    // Each entry is looked up in the listed folder without following links, so "." and "..",
    // folders and links are all left out.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      names.push_back(e->d_name);
  }
  ::closedir(d);
  // readdir gives no set order; sorting makes the list the same on each call.
  std::sort(names.begin(), names.end());
  return names;
}
