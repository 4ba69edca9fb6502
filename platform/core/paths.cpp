/*
 * Converts between the stored path form ("c:\..." in lower case) and Linux paths, compares paths
 * by their components, and wraps the file operations the programs use. NativePath sits in front of
 * every file operation here: it drops a drive, turns separators into "/", and, when the path does
 * not exist as given, rebuilds it one component at a time through CaseInsensitiveMatches.
 * CaseInsensitiveMatches serves folder listings from one process-wide cache guarded by one mutex.
 * IsInside, IsBelow and PathBelow share ComponentsInside, which compares only text, and the
 * Extract* routines never touch the disk.
 */
#include "platform/core/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "platform/core/text.h"

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string GetCurrentDir() {
  // When getcwd fails (for example the current directory was removed or is longer than the
  // buffer), "/" is used instead.
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  return buf;
}

std::string StoredPath(const std::string& linux_path) {
  std::string p = linux_path;
  if (p.empty() || p[0] != '/') p = GetCurrentDir() + "/" + p;
  for (auto& c : p)
    if (c == '/') c = '\\';
  return "c:" + LowerCase(p);
}

std::string RealPath(const std::string& linux_path) {
  if (linux_path.empty()) return "";
  char* real = ::realpath(linux_path.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string out(real);
  std::free(real);
  return out;
}

std::vector<std::string> NormalComponents(const std::string& path, char sep) {
  std::vector<std::string> parts;
  size_t i = 0;
  // The loop runs while i <= size so that the text after the last separator is taken;
  // "/a/./b/../c" gives the parts "", "a", ".", "b", "..", "c" and ends as [a, c].
  while (i <= path.size()) {
    size_t j = path.find(sep, i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    i = j + 1;
  }
  return parts;
}

namespace {

// False when path is not inside folder; else true with the components of
// path that lie below folder.
bool ComponentsInside(const std::string& path, const std::string& folder, std::vector<std::string>& below) {
  below.clear();
  if (path.empty() || folder.empty() || path[0] != '/' || folder[0] != '/') return false;
  std::vector<std::string> p = NormalComponents(path), f = NormalComponents(folder);
  // Components are compared whole, so "/a/bc" ([a, bc]) does not start with "/a/b" ([a, b]).
  if (p.size() < f.size() || !std::equal(f.begin(), f.end(), p.begin())) return false;
  below.assign(p.begin() + static_cast<long>(f.size()), p.end());
  return true;
}

}  // namespace

bool IsInside(const std::string& path, const std::string& folder) {
  std::vector<std::string> below;
  return ComponentsInside(path, folder, below);
}

bool IsBelow(const std::string& path, const std::string& folder) {
  std::vector<std::string> below;
  return ComponentsInside(path, folder, below) && !below.empty();
}

std::string PathBelow(const std::string& path, const std::string& folder) {
  std::vector<std::string> below;
  std::string out;
  if (!ComponentsInside(path, folder, below)) return out;
  for (const std::string& part : below) out += (out.empty() ? "" : "/") + part;
  return out;
}

namespace {

// Folder listings keyed by lower-cased name, kept while the folder's
// modification time stays the same, so that resolving many names in one
// large folder reads it once rather than once per name. A listing taken
// just after the folder changed is not trusted: file-system clocks are
// coarse, and a file added in the same tick would not move the time.
struct FolderIndex {
  // The folder's modification time when it was listed; the listing is reused only while stat still
  // reports exactly this time.
  struct timespec mtime {};
  bool settled = false;
  std::unordered_map<std::string, std::vector<std::string>> by_lower;
};

bool Settled(const struct timespec& mtime) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // The nanosecond difference may be negative: now 10.020 s and mtime 9.990 s give 1000 + (-970) =
  // 30 ms, which is not settled.
  int64_t age_ms = (static_cast<int64_t>(now.tv_sec) - mtime.tv_sec) * 1000 + (now.tv_nsec - mtime.tv_nsec) / 1000000;
  return age_ms > 50;
}

std::mutex& IndexLock() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::string, FolderIndex>& Indexes() {
  static std::unordered_map<std::string, FolderIndex> map;
  return map;
}

}  // namespace

std::vector<std::string> CaseInsensitiveMatches(const std::string& native_dir, const std::string& name) {
  std::string dir = native_dir.empty() ? std::string(".") : native_dir;
  struct stat st;
  // A missing path or a non-folder returns before the lock is taken and adds no cache entry.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::lock_guard<std::mutex> guard(IndexLock());
  auto& indexes = Indexes();
  auto it = indexes.find(dir);
  // The folder is listed again when it has no entry, its listing was taken too soon after a
  // change, or its time moved.
  if (it == indexes.end() || !it->second.settled || it->second.mtime.tv_sec != st.st_mtim.tv_sec ||
      it->second.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return {};
    FolderIndex index;
    index.mtime = st.st_mtim;
    index.settled = Settled(st.st_mtim);
    while (dirent* e = ::readdir(d)) index.by_lower[LowerCase(e->d_name)].emplace_back(e->d_name);
    ::closedir(d);
    // Past 4096 folders the whole cache is dropped rather than one entry.
    if (indexes.size() > 4096) indexes.clear();
    it = indexes.insert_or_assign(dir, std::move(index)).first;
  }
  auto found = it->second.by_lower.find(LowerCase(name));
  if (found == it->second.by_lower.end()) return {};
  // A copy is returned, so the caller holds nothing of the cache once the lock is released.
  return found->second;
}

namespace {
bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}
}  // namespace

std::string NativePath(const std::string& path) {
  std::string p = path;
  // OR-ing 0x20 folds an ASCII capital to lower case, so "C:" and "c:" are both dropped.
  if (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z')) p.erase(0, 2);
  for (auto& c : p)
    if (c == '\\') c = '/';
  // lstat is used, so a symbolic link that leads nowhere still counts as existing.
  if (Exists(p)) return p;
  // Walk the components, matching each one without regard to case.
  std::string out = (!p.empty() && p[0] == '/') ? "/" : "";
  size_t i = out.size();
  bool walking = true;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    if (!comp.empty()) {
      std::string next = out + comp;
      if (walking && !Exists(next) && comp != "." && comp != "..") {
        auto m = CaseInsensitiveMatches(out.empty() ? "." : out, comp);
        // When several entries match, the first in listing order is taken.
        if (!m.empty()) next = out + m.front();
        else walking = false;
      }
      out = next;
    }
    // Separators are put back as they stood, so repeated and trailing "/" survive.
    if (j < p.size()) out += '/';
    i = j + 1;
  }
  return out;
}

std::string ShownPath(const std::string& path) {
  bool stored = path.size() >= 3 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') &&
                path[2] == '\\';
  return stored ? NativePath(path) : path;
}

std::string ExtractFilePath(const std::string& s) {
  // ":" counts as a separator, so "c:file" gives "c:".
  size_t i = s.find_last_of("\\/:");
  return i == std::string::npos ? std::string() : s.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& s) {
  std::string p = ExtractFilePath(s);
  // The trailing separator stays after a drive ("c:\") and when the path is a single character
  // such as "/".
  if (p.size() > 1 && IsPathSeparator(p.back()) && p[p.size() - 2] != ':') p.pop_back();
  return p;
}

std::string ExtractFileName(const std::string& s) {
  size_t i = s.find_last_of("\\/:");
  return i == std::string::npos ? s : s.substr(i + 1);
}

std::string ExtractFileExt(const std::string& s) {
  // A dot before the last separator does not count: "/a.b/c" gives "".
  size_t i = s.find_last_of(".\\/:");
  return (i == std::string::npos || s[i] != '.') ? std::string() : s.substr(i);
}

std::string ChangeFileExt(const std::string& s, const std::string& ext) {
  size_t i = s.find_last_of(".\\/:");
  // A name with no extension gets ext appended.
  if (i == std::string::npos || s[i] != '.') return s + ext;
  return s.substr(0, i) + ext;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool CreateDir(const std::string& path) { return ::mkdir(NativePath(path).c_str(), 0777) == 0; }

bool ForceDirectories(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && IsPathSeparator(p.back())) p.pop_back();
  if (p.empty() || DirectoryExists(p)) return true;
  // A bare drive such as "c:" counts as existing.
  if (p.size() <= 2 && p.back() == ':') return true;
  std::string parent = ExtractFileDir(p);
  // The parent is made first; parent != p stops the recursion at a root.
  if (!parent.empty() && parent != p && !ForceDirectories(parent)) return false;
  // Checking again after a failed mkdir accepts a folder that something else created meanwhile.
  return CreateDir(p) || DirectoryExists(p);
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

std::string TempDirectory() {
  for (const char* var : {"TMPDIR", "TMP", "TEMP"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0' && DirectoryExists(v)) {
      std::string d = v;
      // v is not empty here, so back() is safe.
      if (d.back() != '/') d += '/';
      return d;
    }
  }
  return "/tmp/";
}
