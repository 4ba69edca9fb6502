/*
 * Resolves a member's relative path against the root's real path, one component at a time,
 * creating missing folders on request. Each real folder is listed once into folders_, keyed by
 * lower-case name, and Added keeps that listing current. Match can therefore pick an existing
 * spelling without rereading the disk. Folder components are checked with lstat, and a symlink is
 * followed only when its real path stays inside the root. TPendingFile owns its descriptor and
 * temporary name until Commit renames the file over the target or Discard removes it.
 */
#include "archive/extract_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

std::string Join(const std::string& dir, const std::string& name) {
  // This avoids "//name" when the folder is "/".
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= relative.size()) {
    size_t j = relative.find_first_of("\\/", i);
    if (j == std::string::npos) j = relative.size();
    // Empty components from leading, trailing or doubled separators are dropped, e.g. "a\\/b/"
    // gives {"a", "b"}. Looping while i <= size keeps the last component when no separator ends
    // the string.
    if (j > i) out.push_back(relative.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

}  // namespace

TExtractTarget::TExtractTarget(const std::string& native_root)
    : root_real_(RealPath(native_root.empty() ? std::string(".") : native_root)) {}

TExtractTarget::Folder& TExtractTarget::Listing(const std::string& real_dir) {
  auto it = folders_.find(real_dir);
  if (it != folders_.end()) return it->second;
  Folder f;
  // An unreadable folder is cached as empty, so every name in it is later treated as new.
  if (DIR* d = ::opendir(real_dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      // Several real names can share one key, e.g. "Readme" and "README".
      if (n != "." && n != "..") f[LowerCase(n)].push_back(n);
    }
    ::closedir(d);
  }
  return folders_.emplace(real_dir, std::move(f)).first->second;
}

std::string TExtractTarget::Match(const std::string& real_dir, const std::string& name) {
  Folder& f = Listing(real_dir);
  auto it = f.find(LowerCase(name));
  if (it == f.end() || it->second.empty()) return {};
  for (const auto& n : it->second)
    if (n == name) return n;
  return it->second.front();
}

void TExtractTarget::Added(const std::string& real_dir, const std::string& name) {
  auto& names = Listing(real_dir)[LowerCase(name)];
  for (const auto& n : names)
    if (n == name) return;
  names.push_back(name);
}

bool TExtractTarget::Resolve(const std::string& relative, bool make_directories, std::string& real_dir,
                             std::string& leaf, std::string& why, bool& refused) {
  refused = false;
  if (root_real_.empty()) {
    why = "the target folder does not exist";
    return false;
  }
  std::vector<std::string> parts = Components(relative);
  if (parts.empty()) {
    why = "no file name";
    refused = true;
    return false;
  }
  std::string dir = root_real_;
  // Every component but the last must be a folder.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& comp = parts[i];
    if (comp == "." || comp == "..") {
      why = "a folder named \"" + comp + "\"";
      refused = true;
      return false;
    }
    std::string existing = Match(dir, comp);
    if (existing.empty()) {
      if (!make_directories) {
        why = "folder " + Join(dir, comp) + " does not exist";
        return false;
      }
      std::string made = Join(dir, comp);
      // EEXIST is accepted because the folder may have appeared since the listing was read.
      if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
        why = "cannot create folder " + made;
        return false;
      }
      Added(dir, comp);
      existing = comp;
    }
    std::string next = Join(dir, existing);
    struct stat st;
    // lstat reports a link itself rather than its target, so links are caught here.
    if (::lstat(next.c_str(), &st) != 0) {
      why = "cannot reach " + next;
      return false;
    }
    if (S_ISLNK(st.st_mode)) {
      // A link is followed only to a folder inside the root.
      std::string real = RealPath(next);
      if (real.empty() || !IsInside(real, root_real_)) {
        why = next + " leads outside the target folder";
        refused = true;
        return false;
      }
      if (::stat(real.c_str(), &st) != 0) {
        why = "cannot reach " + next;
        return false;
      }
      next = real;
    }
    if (!S_ISDIR(st.st_mode)) {
      why = next + " is not a folder";
      return false;
    }
    // A link is replaced by its resolved path, so dir stays a real path for Match and IsInside.
    dir = next;
  }
  const std::string& name = parts.back();
  if (name == "." || name == "..") {
    why = "a file named \"" + name + "\"";
    refused = true;
    return false;
  }
  std::string existing = Match(dir, name);
  real_dir = dir;
  leaf = existing.empty() ? name : existing;
  return true;
}

// ---- the file being written ----

TPendingFile::TPendingFile(const std::string& real_dir, const std::string& leaf) : target_(Join(real_dir, leaf)) {
  // One generator is shared by all instances and seeded once.
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // An existing name leads to another try. Any other error stops the loop and leaves fd_ at -1, so
  // Ok() is false.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string name = ".fvexpand-";
    for (int i = 0; i < 8; ++i) name += kChars[rng() % 36];
    std::string temp = Join(real_dir, name);
    // 0666: the umask takes off what the user does not want others to have.
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) temp_ = temp;
    else if (errno != EEXIST) break;
  }
}

void TPendingFile::MakeReadOnly() {
  struct stat st;
  // Only the owner's write bit is removed; the other mode bits stay.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) ::fchmod(fd_, (st.st_mode & 07777) & ~S_IWUSR);
}

bool TPendingFile::Commit() {
  // fd_ is reset even when close fails, and the rename is attempted only after a successful close.
  // On failure temp_ is kept, so Discard or the destructor unlinks it.
  bool ok = ::close(fd_) == 0;
  fd_ = -1;
  ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (ok) temp_.clear();
  return ok;
}

void TPendingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // After a successful Commit temp_ is empty, so the renamed file is not removed.
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}
