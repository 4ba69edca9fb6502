#include "installer/core/uninstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/paths.h"

namespace {

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Removes one file (or link); never a folder.
bool RemoveFile(const std::string& path, TUninstallReport& report) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;  // already gone
  if (S_ISDIR(st.st_mode) || ::unlink(path.c_str()) != 0) {
    report.failed.push_back(path);
    return false;
  }
  report.removed.push_back(path);
  return true;
}

// True when path is a symbolic link whose target lies inside the install
// folder (given as written and as its real path); a target already gone is
// judged by the link's text.
bool IsLinkInto(const std::string& path, const std::string& folder, const std::string& real_folder) {
  struct stat st;
  if (path.empty() || path[0] != '/' || path.find("/../") != std::string::npos ||
      path.find("/./") != std::string::npos || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return false;
  std::string target = RealPath(path);
  if (target.empty()) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return false;
    std::string text(buf, static_cast<size_t>(n));
    std::string base = RealPath(ParentOf(path));
    if (text[0] != '/' && base.empty()) return false;
    target = std::filesystem::path(text[0] == '/' ? text : base + "/" + text).lexically_normal().string();
  }
  return IsBelow(target, real_folder) || IsBelow(target, folder);
}

// The real applications folder of the prefix that the install folder (a
// real path) belongs to, when it is <prefix>/kProgramInstallFolder; "" for
// any other folder, or when that folder does not exist.
std::string PrefixEntriesFolder(const std::string& real_folder) {
  const std::string tail = std::string("/") + kProgramInstallFolder;
  if (!EndsWith(real_folder, tail)) return "";
  return RealPath(real_folder.substr(0, real_folder.size() - tail.size()) + "/" + kProgramEntriesFolder);
}

}  // namespace

bool IsSafeRelativeName(const std::string& rel) {
  if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t slash = rel.find('/', start);
    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part)
      if (c < 32) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg,
                                 const TLauncherRule& rule) {
  TUninstallReport report;
  std::string folder = install_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  if (!ReadInstallManifest(folder, manifest, unknown)) return report;
  report.had_manifest = true;
  const std::string real_folder = RealPath(folder);
  if (real_folder.empty() || real_folder == "/") {
    report.failed.push_back(folder);
    return report;
  }
  for (const auto& line : unknown) report.failed.push_back(line);

  // The links first, while what they lead to can still be checked.
  for (const auto& path : manifest.links) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;  // already gone
    if (!IsLinkInto(path, folder, real_folder)) {
      report.failed.push_back(path);
      continue;
    }
    RemoveFile(path, report);
  }

  std::set<std::string> parents;
  for (const auto& rel : manifest.files) {
    if (!IsSafeRelativeName(rel) || rel == kInstallManifestFile) {
      report.failed.push_back(rel);
      continue;
    }
    const std::string path = folder + "/" + rel;
    // Every folder on the way must really lie inside the install folder.
    std::string real_parent = RealPath(ParentOf(path));
    if (real_parent.empty()) continue;  // its folder is gone, so is the file
    if (!IsInside(real_parent, real_folder)) {
      report.failed.push_back(path);
      continue;
    }
    if (RemoveFile(path, report))
      for (std::string p = ParentOf(path); p.size() > folder.size(); p = ParentOf(p)) parents.insert(p);
  }

  std::vector<std::string> launcher_folders;
  if (!xdg.data_home.empty() && !xdg.config_home.empty())
    launcher_folders = {xdg.Applications(), xdg.DesktopDirectories(), xdg.MergedMenus()};
  const std::string prefix_entries = rule.in_install_prefix ? PrefixEntriesFolder(real_folder) : "";
  for (const auto& launcher : manifest.launchers) {
    const std::string& path = launcher.path;
    bool ok = !path.empty() && path[0] == '/' && path.find("/../") == std::string::npos &&
              path.find("/./") == std::string::npos &&
              (EndsWith(path, ".desktop") || EndsWith(path, ".directory") || EndsWith(path, ".menu"));
    // The prefix's folder is compared as the real folder: the manifest names
    // it by the prefix as given to the install, which may run through links.
    const std::string parent = ParentOf(path);
    ok = ok && (std::find(launcher_folders.begin(), launcher_folders.end(), parent) != launcher_folders.end() ||
                (!prefix_entries.empty() && RealPath(parent) == prefix_entries));
    // Only a launcher of the install's own name that still holds what the
    // install wrote: never one of the reader's, or one another install has
    // written over since.
    ok = ok && std::any_of(rule.prefixes.begin(), rule.prefixes.end(), [&path](const std::string& prefix) {
           return !prefix.empty() && path.compare(ParentOf(path).size() + 1, prefix.size(), prefix) == 0;
         });
    struct stat st {};
    if (ok && ::lstat(path.c_str(), &st) != 0) continue;  // already gone
    const bool unchanged =
        launcher.digest.empty() ? !rule.digest_required && S_ISREG(st.st_mode) : LauncherUnchanged(launcher);
    if (!ok || !unchanged) {
      report.failed.push_back(path);
      continue;
    }
    RemoveFile(path, report);
  }

  // The manifest goes last, then the folders that became empty (deepest
  // first), the install folder itself included.
  RemoveFile(folder + "/" + kInstallManifestFile, report);
  std::vector<std::string> dirs(parents.begin(), parents.end());
  std::sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  dirs.push_back(folder);
  for (const auto& d : dirs)
    if (::rmdir(d.c_str()) == 0) report.removed.push_back(d);
  return report;
}
