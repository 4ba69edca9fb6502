#include "installer/core/uninstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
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
    target = text[0] == '/' ? text : base + "/" + text;  // IsBelow takes ".." parts out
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

// An absolute path without "." or ".." parts.
bool IsNormalAbsolute(const std::string& path) {
  if (path.size() < 2 || path[0] != '/') return false;
  for (size_t start = 1; start <= path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(start, slash - start);
    if (part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

// The folders a manifest names as made by the install, deepest first: each
// that is still a folder and lies on the way to one of the anchors (real
// paths of what the install put there, the install folder included) goes
// when it is empty; one that does not is refused. A folder is compared and
// removed by its real path, so that no link on its way can lead the removal
// elsewhere.
void RemoveMadeFolders(const std::vector<std::string>& folders, const std::vector<std::string>& anchors,
                       TUninstallReport& report) {
  std::vector<std::pair<std::string, std::string>> made;  // as written, real
  for (const std::string& dir : folders) {
    struct stat st;
    if (IsNormalAbsolute(dir) && ::lstat(dir.c_str(), &st) != 0) continue;  // already gone
    const std::string real = IsNormalAbsolute(dir) && S_ISDIR(st.st_mode) ? RealPath(dir) : "";
    const bool on_the_way = !real.empty() && std::any_of(anchors.begin(), anchors.end(), [&real](const std::string& a) {
      return IsInside(a, real);
    });
    if (!on_the_way) report.failed.push_back(dir);
    else made.emplace_back(dir, real);
  }
  auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '/'); };
  std::stable_sort(made.begin(), made.end(),
                   [&depth](const auto& a, const auto& b) { return depth(a.second) > depth(b.second); });
  for (const auto& [dir, real] : made)
    if (::rmdir(real.c_str()) == 0) report.removed.push_back(dir);
}

// A manifest of the first version names no folders: those that became
// empty inside the install folder go (deepest first), and the install
// folder itself.
void RemoveEmptiedFolders(const std::set<std::string>& parents, const std::string& folder,
                          TUninstallReport& report) {
  std::vector<std::string> dirs(parents.begin(), parents.end());
  std::sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  dirs.push_back(folder);
  for (const auto& d : dirs)
    if (::rmdir(d.c_str()) == 0) report.removed.push_back(d);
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

namespace {

// One uninstall: the install folder as given and as its real path, what
// the manifest's entries that pass their rules lead to (a folder the
// install made is removed only on the way to one of them, the install
// folder included), and what was done.
struct TUninstall {
  std::string folder, real_folder;
  const TXdgFolders& xdg;
  const TLauncherRule& rule;
  std::vector<std::string> anchors;
  std::set<std::string> parents;  // folders inside the install folder that held a removed file
  std::vector<std::string> launcher_folders;
  std::string prefix_entries;
  TUninstallReport report;

  TUninstall(std::string f, std::string real, const TXdgFolders& x, const TLauncherRule& r)
      : folder(std::move(f)), real_folder(std::move(real)), xdg(x), rule(r), anchors{real_folder} {
    if (!xdg.data_home.empty() && !xdg.config_home.empty())
      launcher_folders = {xdg.Applications(), xdg.DesktopDirectories(), xdg.MergedMenus()};
    prefix_entries = rule.in_install_prefix ? PrefixEntriesFolder(real_folder) : "";
  }

  void Anchor(const std::string& path) {
    std::string real_parent = RealPath(ParentOf(path));
    if (!real_parent.empty()) anchors.push_back(real_parent + path.substr(path.find_last_of('/')));
  }

  // The Linux path of a name relative to the install folder, when it is one
  // and every folder on its way really lies inside the install folder;
  // refused (and "") otherwise. "" without a refusal when its folder is
  // gone (and the file with it).
  std::string InsidePath(const std::string& rel) {
    if (!IsSafeRelativeName(rel) || rel == kInstallManifestFile) {
      report.failed.push_back(rel);
      return "";
    }
    const std::string path = folder + "/" + rel;
    std::string real_parent = RealPath(ParentOf(path));
    if (real_parent.empty()) return "";
    if (!IsInside(real_parent, real_folder)) {
      report.failed.push_back(path);
      return "";
    }
    return path;
  }

  // Whether path lies directly in a launcher folder the rule allows, under
  // a name with one of its prefixes (after lead, "." for a temporary file).
  bool InLauncherFolder(const std::string& path, const std::string& lead) const {
    if (!IsNormalAbsolute(path)) return false;
    // The prefix's folder is compared as the real folder: the manifest names
    // it by the prefix as given to the install, which may run through links.
    const std::string parent = ParentOf(path);
    if (std::find(launcher_folders.begin(), launcher_folders.end(), parent) == launcher_folders.end() &&
        (prefix_entries.empty() || RealPath(parent) != prefix_entries))
      return false;
    return std::any_of(rule.prefixes.begin(), rule.prefixes.end(), [&](const std::string& prefix) {
      return !prefix.empty() && path.compare(parent.size() + 1, lead.size() + prefix.size(), lead + prefix) == 0;
    });
  }

  // The temporary files an install stopped on its way left: they are the
  // install's own whatever they hold.
  void RemoveTemps(const std::vector<std::string>& temps) {
    for (const std::string& temp : temps) {
      struct stat st;
      const bool beside_launcher = !temp.empty() && temp[0] == '/';
      if (beside_launcher && !(InLauncherFolder(temp, ".") && EndsWith(temp, "~"))) {
        report.failed.push_back(temp);
        continue;
      }
      const std::string path = beside_launcher ? temp : InsidePath(temp);
      if (path.empty() || ::lstat(path.c_str(), &st) != 0) continue;
      if (!S_ISREG(st.st_mode))
        report.kept.push_back(path);
      else
        RemoveFile(path, report);
    }
  }

  // The links, while what they lead to can still be checked: a link that
  // leads elsewhere, or a file in its place, is the user's now.
  void RemoveLinks(const std::vector<std::string>& links) {
    for (const auto& path : links) {
      struct stat st;
      if (!IsNormalAbsolute(path)) {
        report.failed.push_back(path);
        continue;
      }
      if (::lstat(path.c_str(), &st) != 0) continue;  // already gone
      if (!IsLinkInto(path, folder, real_folder)) {
        report.kept.push_back(path);
        continue;
      }
      Anchor(path);
      RemoveFile(path, report);
    }
  }

  // The files, each while it still holds what the install wrote (any of
  // the digests recorded for it; one the manifest records none for, as
  // earlier versions wrote them, goes as it is).
  void RemoveFiles(const TInstallManifest& manifest) {
    std::set<std::string> done;
    for (const TWrittenFile& file : manifest.files) {
      if (!done.insert(file.path).second) continue;
      const std::string path = InsidePath(file.path);
      if (path.empty()) continue;
      Anchor(path);
      struct stat st;
      if (::lstat(path.c_str(), &st) != 0) continue;  // already gone
      const std::vector<std::string> digests = manifest.DigestsOf(file.path);
      if (!digests.empty() && !FileHoldsAnyDigest(AT_FDCWD, path, digests)) {
        report.kept.push_back(path);
        continue;
      }
      if (RemoveFile(path, report))
        for (std::string p = ParentOf(path); p.size() > folder.size(); p = ParentOf(p)) parents.insert(p);
    }
  }

  // The launchers of the install's own name, each while it still holds
  // what the install wrote: never one of the reader's, or one the reader
  // or another install has written over since.
  void RemoveLaunchers(const TInstallManifest& manifest) {
    std::set<std::string> done;
    for (const TInstalledLauncher& launcher : manifest.launchers) {
      const std::string& path = launcher.path;
      if (!done.insert(path).second) continue;
      const bool ok = (EndsWith(path, ".desktop") || EndsWith(path, ".directory") || EndsWith(path, ".menu")) &&
                      InLauncherFolder(path, "");
      if (!ok) {
        report.failed.push_back(path);
        continue;
      }
      Anchor(path);
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) continue;  // already gone
      const std::vector<std::string> digests = manifest.DigestsOf(path);
      const bool unchanged = digests.empty()
                                 ? !rule.digest_required && S_ISREG(st.st_mode)
                                 : std::any_of(digests.begin(), digests.end(), [&path](const std::string& d) {
                                     return LauncherUnchanged({path, d});
                                   });
      if (!unchanged)
        report.kept.push_back(path);
      else
        RemoveFile(path, report);
    }
  }
};

}  // namespace

namespace {

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void RemoveInstallTemps(const std::string& install_folder, const std::vector<std::string>& temps,
                        const TXdgFolders& xdg, const TLauncherRule& rule, TUninstallReport& report) {
  const std::string folder = WithoutTrailingSlash(install_folder);
  const std::string real_folder = RealPath(folder);
  if (real_folder.empty() || real_folder == "/") return;
  TUninstall u(folder, real_folder, xdg, rule);
  u.RemoveTemps(temps);
  for (auto list : {&TUninstallReport::removed, &TUninstallReport::kept, &TUninstallReport::failed})
    (report.*list).insert((report.*list).end(), (u.report.*list).begin(), (u.report.*list).end());
}

std::string UnreadableManifestText(const std::string& install_folder, const std::string& why) {
  return "The install manifest " + WithoutTrailingSlash(install_folder) + "/" + kInstallManifestFile +
         " cannot be read: " + why + ". Nothing is removed.";
}

TUninstallReport UninstallFolder(const std::string& install_folder, const TXdgFolders& xdg,
                                 const TLauncherRule& rule) {
  const std::string folder = WithoutTrailingSlash(install_folder);
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  TUninstallReport unread;
  if (!ReadInstallManifest(folder, manifest, unknown, &unread.unreadable)) return unread;
  const std::string real_folder = RealPath(folder);
  if (real_folder.empty() || real_folder == "/") {
    TUninstallReport report;
    report.had_manifest = true;
    report.failed.push_back(folder);
    return report;
  }
  TUninstall u(folder, real_folder, xdg, rule);
  u.report.had_manifest = true;
  for (const auto& line : unknown) u.report.failed.push_back(line);
  u.RemoveTemps(manifest.temps);
  u.RemoveLinks(manifest.links);
  u.RemoveFiles(manifest);
  u.RemoveLaunchers(manifest);
  // The manifest goes last, then the folders.
  RemoveFile(folder + "/" + kInstallManifestFile, u.report);
  if (manifest.names_folders)
    RemoveMadeFolders(manifest.folders, u.anchors, u.report);
  else
    RemoveEmptiedFolders(u.parents, folder, u.report);
  return u.report;
}
