#include "viewer/publication/private_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/stop_signals.h"

namespace {

// The names of the folders: the prefix and the six characters mkdtemp
// puts in place of its XXXXXX.
constexpr std::string_view kFolderPrefix = "fvviewer-";
constexpr char kLockName[] = "lock";

bool IsFolderName(const std::string& name) {
  if (name.size() != kFolderPrefix.size() + 6 || name.compare(0, kFolderPrefix.size(), kFolderPrefix) != 0)
    return false;
  for (size_t i = kFolderPrefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Makes the folder's lock file, locked: made under another name and
// renamed once locked, so that no other run ever finds it unlocked while
// this one lives. The open file, or -1 (the folder then has no lock file
// and is never taken for a stale one).
int LockFolder(const std::string& folder) {
  const std::string made = folder + "/" + kLockName + ".new", lock = folder + "/" + kLockName;
  int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX) != 0 || ::rename(made.c_str(), lock.c_str()) != 0) {
    ::close(fd);
    ::unlink(made.c_str());
    return -1;
  }
  return fd;
}

// Whether the folder name in the open folder parent is a private folder
// that its run left behind; its lock is then held (by lock, open) until
// lock is closed, so that no other run judges or removes it meanwhile.
bool IsStale(int parent, const std::string& name, int& folder, int& lock) {
  folder = lock = -1;
  const uid_t me = ::geteuid();
  struct stat named {}, opened {}, locked {};
  if (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode) ||
      named.st_uid != me)
    return false;
  folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The folder opened is the one looked at.
  if (folder < 0 || ::fstat(folder, &opened) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino || opened.st_uid != me)
    return false;
  lock = ::openat(folder, kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return lock >= 0 && ::fstat(lock, &locked) == 0 && S_ISREG(locked.st_mode) && locked.st_uid == me &&
         ::flock(lock, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

TPrivateFolder::~TPrivateFolder() { Remove(); }

const std::string& TPrivateFolder::Path() {
  if (!path_.empty()) return path_;
  std::string pattern = TempDirectory() + std::string(kFolderPrefix) + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp makes the directory new with mode 0700.
  if (!mkdtemp(buf.data())) throw EInOutError("Cannot create a private folder in " + TempDirectory(), errno);
  path_ = RealPath(buf.data());
  if (path_.empty()) path_ = buf.data();
  lock_ = LockFolder(path_);
  noted_ = std::make_unique<TRemovedAtAbruptEnd>(path_);
  return path_;
}

std::string TPrivateFolder::SafeFileName(const std::string& name) {
  std::string base = name;
  size_t cut = base.find_last_of("\\/:");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  std::string out;
  for (char c : base) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (ok) out += c;
  }
  while (!out.empty() && out[0] == '.') out.erase(0, 1);
  if (out.size() > 200) out.resize(200);
  return out.empty() ? "file" : out;
}

std::string TPrivateFolder::NewFile(const std::string& name, const std::string& bytes) {
  std::string dir = Path() + "/" + std::to_string(++next_);
  if (mkdir(dir.c_str(), 0700) != 0) throw EInOutError("Cannot create " + dir, errno);
  std::string file = dir + "/" + SafeFileName(name);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw EInOutError("Cannot create " + file, errno);
  if (int code = WriteAll(fd, bytes.data(), bytes.size())) {
    close(fd);
    throw EInOutError("Cannot write " + file, code);
  }
  close(fd);
  return file;
}

bool TPrivateFolder::Holds(const std::string& canonical_path) const {
  return !path_.empty() && IsBelow(canonical_path, path_);
}

void TPrivateFolder::Remove() {
  if (path_.empty()) return;
  noted_.reset();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
  // The lock goes with the folder: held until then, no other run takes
  // the folder for a stale one while it is being removed.
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

int TPrivateFolder::RemoveStale(const std::string& temp_dir) {
  int parent = ::open(temp_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return 0;
  // The names first: removing while the folder is read may skip entries.
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(temp_dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsFolderName(name)) names.push_back(std::move(name));
  }
  int removed = 0;
  for (const std::string& name : names) {
    int folder = -1, lock = -1;
    if (IsStale(parent, name, folder, lock)) {
      RemoveFolderContents(folder);
      if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
    }
    if (lock >= 0) ::close(lock);
    if (folder >= 0) ::close(folder);
  }
  ::close(parent);
  return removed;
}
