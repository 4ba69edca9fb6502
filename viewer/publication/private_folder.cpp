#include "viewer/publication/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"

namespace {

// The table of folders the process made: a place is free (0), being
// written (1) or holds a folder (2). Only the GUI thread writes it; a
// signal handler reads the places that hold a folder.
struct TNotedFolder {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
TNotedFolder noted_folders[TPrivateFolder::kNotedFolders];

bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The records getdents64 fills in.
struct TDirRecord {
  uint64_t ino;
  int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Removes name (a file, or a folder and everything in it) in the folder
// parent, with system calls only: no memory is allocated.
void RemoveTreeAt(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  // Removing entries while reading the folder may skip some: read it again
  // until a pass finds nothing left.
  for (int pass = 0; pass < 8 && depth < 16; ++pass) {
    if (::lseek(fd, 0, SEEK_SET) != 0) break;
    bool found = false;
    alignas(8) char buffer[4096];
    for (;;) {
      long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* record = reinterpret_cast<const TDirRecord*>(buffer + at);
        at += record->reclen;
        if (SameName(record->name, ".") || SameName(record->name, "..")) continue;
        found = true;
        RemoveTreeAt(fd, record->name, depth + 1);
      }
    }
    if (!found) break;
  }
  ::close(fd);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

int Note(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < TPrivateFolder::kNotedFolders; ++i) {
    int free = 0;
    if (!noted_folders[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(noted_folders[i].path, path.c_str(), path.size() + 1);
    noted_folders[i].state.store(2);
    return i;
  }
  return -1;
}

void Forget(int place) {
  if (place >= 0) noted_folders[place].state.store(0);
}

}  // namespace

void TPrivateFolder::RemoveAllFromSignalHandler() noexcept {
  for (TNotedFolder& f : noted_folders) {
    int holds = 2;
    if (!f.state.compare_exchange_strong(holds, 1)) continue;
    RemoveTreeAt(AT_FDCWD, f.path, 0);
    f.state.store(0);
  }
}

TPrivateFolder::~TPrivateFolder() { Remove(); }

const std::string& TPrivateFolder::Path() {
  if (!path_.empty()) return path_;
  std::string pattern = TempDirectory() + "fvviewer-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp makes the directory new with mode 0700.
  if (!mkdtemp(buf.data())) throw EInOutError("Cannot create a private folder in " + TempDirectory(), errno);
  path_ = RealPath(buf.data());
  if (path_.empty()) path_ = buf.data();
  noted_ = Note(path_);
  // exit() runs no destructor of the program's objects.
  static const bool at_exit = std::atexit([] { RemoveAllFromSignalHandler(); }) == 0;
  (void)at_exit;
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
  Forget(noted_);
  noted_ = -1;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}
