/*
 * Lists a folder's entries with their kind, size and identity, "." and ".." first and the rest by
 * case-folded name, and finds names that differ only in case. TCaseClashChecker walks a path
 * component by component. It caches each folder's names grouped by lower-cased form and reports
 * the first component that two names on disk share.
 */
#include "platform/core/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

// Ties between folded names are broken byte-wise, so "a" and "A" keep a fixed order and stay
// adjacent.
int FoldedCompare(const std::string& a, const std::string& b) {
  int c = LowerCase(a).compare(LowerCase(b));
  return c != 0 ? c : a.compare(b);
}

int Rank(const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; }

}  // namespace

std::vector<TDirEntry> ListDirectory(const std::string& native_dir) {
  std::string dir = native_dir.empty() ? "." : native_dir;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) RaiseLastOSError("Cannot read the folder " + dir);
  std::vector<TDirEntry> entries;
  std::string base = dir.back() == '/' ? dir : dir + "/";
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    TDirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    // An entry whose stat fails keeps TDirEntry's defaults for kind, size, device and inode.
    if (::stat((base + entry.name).c_str(), &st) == 0) {
      entry.is_directory = S_ISDIR(st.st_mode);
      entry.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
      entry.device = static_cast<uint64_t>(st.st_dev);
      entry.inode = static_cast<uint64_t>(st.st_ino);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(entries.begin(), entries.end(), [](const TDirEntry& a, const TDirEntry& b) {
    int ra = Rank(a.name), rb = Rank(b.name);
    if (ra != rb) return ra < rb;
    return FoldedCompare(a.name, b.name) < 0;
  });
  return entries;
}

bool FindCaseClash(const std::vector<TDirEntry>& entries, size_t& first, size_t& second) {
  // The listing is sorted by folded name, so equal folded names are adjacent.
  for (size_t i = 1; i < entries.size(); ++i) {
    if (CompareText(entries[i - 1].name, entries[i].name) == 0) {
      first = i - 1;
      second = i;
      return true;
    }
  }
  return false;
}

// Each folder is read at most once. One that cannot be opened is cached as empty, so a path
// through it ends with no clash.
const TCaseClashChecker::Folder& TCaseClashChecker::Listing(const std::string& native_dir) {
  auto it = folders_.find(native_dir);
  if (it != folders_.end()) return it->second;
  Folder folder;
  if (DIR* d = ::opendir(native_dir.empty() ? "." : native_dir.c_str())) {
    while (dirent* e = ::readdir(d)) folder[LowerCase(e->d_name)].emplace_back(e->d_name);
    ::closedir(d);
  }
  // Sorting makes the pair reported for a clash the same every time.
  for (auto& [folded, names] : folder) std::sort(names.begin(), names.end());
  return folders_.emplace(native_dir, std::move(folder)).first->second;
}

bool TCaseClashChecker::HasClash(const std::string& path, std::string& first, std::string& second) {
  std::string native;
  return Resolve(path, native, first, second);
}

bool TCaseClashChecker::Resolve(const std::string& path, std::string& native, std::string& first,
                                std::string& second) {
  native.clear();
  std::string p = path;
  // A drive prefix is dropped and backslashes become slashes, so "C:\Docs\a.txt" is walked as
  // "/Docs/a.txt".
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  for (auto& c : p)
    if (c == '\\') c = '/';
  std::string out = (!p.empty() && p[0] == '/') ? "/" : "";
  size_t i = out.size();
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    // Each component takes its spelling on disk, so later folders are listed under the names the
    // file system holds. "." and ".." are kept as written.
    if (!comp.empty() && comp != "." && comp != "..") {
      const Folder& folder = Listing(out.empty() ? "." : out);
      auto it = folder.find(LowerCase(comp));
      if (it == folder.end()) return false;  // nothing further exists to clash
      // Two or more names on disk fold to this component: the first two in sorted order are
      // reported, with the path so far.
      if (it->second.size() > 1) {
        first = out + it->second[0];
        second = out + it->second[1];
        return true;
      }
      out += it->second.front();
    } else if (!comp.empty()) {
      out += comp;
    }
    if (j < p.size()) out += '/';
    i = j + 1;
  }
  // native is set only when every component exists and none clashes.
  native = out;
  return false;
}

bool PathHasCaseClash(const std::string& path, std::string& first, std::string& second) {
  TCaseClashChecker checker;
  // A new checker for each call, so no listing is kept between calls.
  return checker.HasClash(path, first, second);
}
