#include "installer/core/installer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "archive/archiver.h"
#include "archive/member_walk.h"
#include "installer/core/desktop_entry.h"
#include "installer/core/setup_source.h"
#include "installer/core/uninstaller.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "publication/settings_member.h"
#include "publication/settings_reader.h"

namespace {

constexpr int kMaxDisks = 9999;
// An icon file larger than this is no icon the setup builder copied.
constexpr int64_t kMaxIconBytes = int64_t{4} << 20;

std::string Parent(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  size_t slash = d.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : d.substr(0, slash);
}

std::string PiecePath(int disk) { return SetupDiskFolderName(disk) + "/" + SetupPieceName(disk); }

// Reads a byte stream that continues from one piece file to the next.
class TPieceReader {
 public:
  explicit TPieceReader(const TSetupSource& source) : source_(source) {}
  int64_t Read(uint8_t* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
      if (!piece_) Open();
      int64_t got = piece_->Read(buffer + done, count - done);
      if (got <= 0) {
        piece_.reset();
        ++disk_;
        continue;
      }
      done += got;
    }
    return done;
  }

 private:
  void Open() {
    if (disk_ > kMaxDisks) throw EInstallError("The set of setup disks is incomplete");
    if (source_.FileSize(PiecePath(disk_)) < 0)
      throw EInstallError("A piece of the publications is missing: " + source_.Folder() + "/" + PiecePath(disk_));
    piece_ = source_.Open(PiecePath(disk_));
  }
  const TSetupSource& source_;
  int disk_ = 1;
  std::unique_ptr<TStream> piece_;
};

// Expands the members of an archive stream named member (all of them when
// member is empty) into dest; the number of members expanded.
int ExpandMembers(TStream& archive, TStream& dest, const std::string& member) {
  TArchiver archiver;
  archiver.Key = kSystemKey;
  archive.SetPosition(0);
  TMemberWalk walk(archiver, archive);
  int expanded = 0;
  while (walk.Next()) {
    if (member.empty() || CompareText(walk.Name(), member) == 0) {
      walk.Expand(dest);
      ++expanded;
    }
  }
  return expanded;
}

// The external image folder a compiled publication of the setup folder
// names in its settings (without the trailing "\"), "" when it names none
// or cannot be read.
std::string ExternalFolderOf(const TSetupSource& source, const std::string& publication) {
  try {
    auto archive = source.Open(publication);
    TArchiver archiver;
    archiver.Key = kSystemKey;
    TStringList lines;
    ReadSettingsMember(archiver, *archive, lines);
    std::string folder = textOp(lines, "EXTERNAL");
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
  } catch (const Exception&) {
    return "";
  }
}

std::string Slug(const std::string& name) {
  std::string s;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) s += static_cast<char>(c);
    else if (c >= 'A' && c <= 'Z') s += static_cast<char>(c - 'A' + 'a');
    else if (!s.empty() && s.back() != '-') s += '-';
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s.empty() ? "book" : s;
}

// The planned names of the install folder: each file or folder the install
// writes there, once (without regard to case, as on a disk that does not
// tell case apart), and none of them the manifest.
void RefuseClashingNames(const std::vector<std::string>& names) {
  std::set<std::string> seen{LowerCase(kInstallManifestFile)};
  for (const std::string& name : names)
    if (!seen.insert(LowerCase(name)).second)
      throw EInstallError("The setup folder would install two files of one name, or one of the installer's own: " +
                          name);
}

// The launcher files of an install whose launchers have the id given.
std::vector<std::string> LauncherPaths(const std::string& id, size_t books, bool menu_folder, const TXdgFolders& xdg) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < books; ++i) paths.push_back(xdg.Applications() + "/" + id + "-" + std::to_string(i + 1) + ".desktop");
  if (menu_folder) {
    paths.push_back(xdg.DesktopDirectories() + "/" + id + ".directory");
    paths.push_back(xdg.MergedMenus() + "/" + id + ".menu");
  }
  return paths;
}

// Whether path still holds what the earlier install of this folder wrote.
bool WrittenByEarlier(const std::string& path, const TInstallManifest& earlier) {
  for (const TInstalledLauncher& l : earlier.launchers)
    if (l.path == path && LauncherUnchanged(l)) return true;
  return false;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The id of this install's launchers: "fvbook-" + slug, or with "-2", "-3",
// ... after it, whichever first names no launcher file of another install
// (or of the reader's). The id the earlier install of this folder used is
// taken again, so that installing again replaces its launchers.
std::string LauncherId(const std::string& slug, size_t books, bool menu_folder, const TXdgFolders& xdg,
                       const TInstallManifest& earlier) {
  constexpr int kMaxIds = 1000;
  auto id_of = [&slug](int n) { return kLauncherPrefix + slug + (n == 1 ? "" : "-" + std::to_string(n)); };
  for (int pass = earlier.launchers.empty() ? 1 : 0; pass < 2; ++pass) {
    for (int n = 1; n <= kMaxIds; ++n) {
      bool free = true, earlier_one = false;
      for (const std::string& path : LauncherPaths(id_of(n), books, menu_folder, xdg)) {
        if (!Exists(path)) continue;
        if (!WrittenByEarlier(path, earlier)) {
          free = false;
          break;
        }
        earlier_one = true;
      }
      if (free && (pass == 1 || earlier_one)) return id_of(n);
    }
  }
  throw EInstallError("Every launcher name for this install is taken: " + id_of(kMaxIds));
}

// What one install reads from the setup folder and writes into the install
// folder, worked out before anything is written.
struct TPlan {
  std::string list_folder;  // the folder of the line list, relative to the source ("" or "Disk_01/")
  bool viewer_compressed = false;
  bool with_setup_program = false;
  bool with_splash = false;
  std::vector<std::string> icons;  // the icon file of each publication, relative to the source, or ""
  std::vector<std::string> externals;                   // external image folders
  std::vector<std::vector<std::string>> images;         // the files of each
  std::vector<std::string> files;                       // every file written, relative to the install folder
};

TPlan MakePlan(const TSetupList& list, const TInstallRequest& request, const TSetupSource& source,
               const std::string& list_folder) {
  TPlan plan;
  plan.list_folder = list_folder;
  // What the setup folder must hold.
  plan.viewer_compressed = source.FileSize(list_folder + kViewerArchiveFile) >= 0;
  if (!plan.viewer_compressed && source.FileSize(list_folder + kViewerProgramFile) < 0)
    throw EInstallError("The setup folder holds no viewer: " + source.Folder() + "/" + list_folder);
  std::string icon_folder = list_folder;
  if (list.split) {
    int64_t total = 0, found = 0;
    for (const auto& e : list.entries) {
      if (e.size > INT64_MAX / 2 - total) throw EInstallError("The setup list gives sizes too large to be true");
      total += e.size;
    }
    for (int disk = 1; found < total || disk == 1; ++disk) {
      int64_t size = source.FileSize(PiecePath(disk));
      if (size < 0) throw EInstallError("A piece of the publications is missing: " + source.Folder() + "/" + PiecePath(disk));
      found += size;
      icon_folder = SetupDiskFolderName(disk) + "/";
      if (disk >= kMaxDisks) break;
    }
    if (found < total) throw EInstallError("The pieces of the publications are shorter than listed");
  } else {
    for (const auto& e : list.entries)
      if (source.FileSize(e.file_name) != e.size)
        throw EInstallError("A publication is missing or not of its listed size: " + source.Folder() + "/" +
                            e.file_name);
  }

  // Every name the install writes into the install folder: the setup folder
  // decides none of the installer's own files, and no two files of the
  // install share a name.
  plan.with_setup_program = source.FileSize(list_folder + kSetupProgramFile) >= 0;
  plan.with_splash = source.FileSize(list_folder + kSplashFile) >= 0;
  std::vector<std::string> names = {kViewerProgramFile};
  if (plan.with_setup_program) names.push_back(kSetupProgramFile);
  if (plan.with_splash) names.push_back(kSplashFile);
  plan.icons.resize(list.entries.size());
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto& e = list.entries[i];
    names.push_back(e.file_name);
    std::string ico = icon_folder + LowerCase(ChangeFileExt(e.file_name, ".ico"));
    std::string png_name = ChangeFileExt(e.file_name, ".png");
    int64_t size = source.FileSize(ico);
    if (size > 0 && size <= kMaxIconBytes && request.convert_icon && IsPlainFileName(png_name)) {
      plan.icons[i] = ico;
      names.push_back(png_name);
    }
  }
  // The external image folders the setup builder wrote beside the
  // publications: the viewer looks for them in the same folder beside the
  // installed publication.
  if (!list.split) {
    for (const auto& e : list.entries) {
      std::string external = ExternalFolderOf(source, e.file_name);
      if (!IsPlainFileName(external) ||
          std::find(plan.externals.begin(), plan.externals.end(), external) != plan.externals.end() ||
          !source.IsFolder(external))
        continue;
      plan.externals.push_back(external);
      names.push_back(external);
      std::vector<std::string> images;
      for (const std::string& image : source.FilesIn(external))
        if (IsPlainFileName(image)) images.push_back(image);
      plan.images.push_back(images);
    }
  }
  RefuseClashingNames(names);
  for (const std::string& name : names)
    if (std::find(plan.externals.begin(), plan.externals.end(), name) == plan.externals.end())
      plan.files.push_back(name);
  for (size_t i = 0; i < plan.externals.size(); ++i)
    for (const std::string& image : plan.images[i]) plan.files.push_back(plan.externals[i] + "/" + image);
  return plan;
}

// Copies the programs, the publications, their icons and external image
// folders into the install folder, each named in manifest once it is
// written. An icon that cannot be converted is dropped from plan.icons.
void InstallFiles(const TSetupList& list, const TInstallRequest& request, const TSetupSource& source, TPlan& plan,
                  TInstallFolder& folder, TInstallManifest& manifest) {
  auto progress = [&request](const std::string& name) {
    if (request.progress) request.progress(name);
  };
  // A file of the setup folder copied whole.
  auto copy = [&](const std::string& from, const std::string& to, bool program) {
    progress(to);
    mode_t mode = 0;
    auto in = source.Open(from, &mode);
    folder.Write(to, in->Size(), [&in](uint8_t* b, int64_t n) { return in->Read(b, n); },
                 InstalledMode(program, mode));
    manifest.files.push_back(to);
  };

  // The viewer.
  if (plan.viewer_compressed) {
    progress(kViewerProgramFile);
    const std::string dat = plan.list_folder + kViewerArchiveFile;
    mode_t mode = 0;
    auto in = source.Open(dat, &mode);
    TMemoryStream program;
    if (ExpandMembers(*in, program, "") != 1)
      throw EInstallError("The compressed viewer is not a valid file: " + source.Folder() + "/" + dat);
    folder.WriteBytes(kViewerProgramFile, program.ToString(), InstalledMode(true, mode));
    manifest.files.push_back(kViewerProgramFile);
  } else {
    copy(plan.list_folder + kViewerProgramFile, kViewerProgramFile, true);
  }
  // The setup program itself, so that the reader can remove the install
  // later with "fvsetup --remove" from the install folder.
  if (plan.with_setup_program) copy(plan.list_folder + kSetupProgramFile, kSetupProgramFile, true);
  if (plan.with_splash) copy(plan.list_folder + kSplashFile, kSplashFile, false);

  // The publications.
  std::unique_ptr<TPieceReader> pieces;
  if (list.split) pieces = std::make_unique<TPieceReader>(source);
  for (const auto& e : list.entries) {
    if (pieces) {
      progress(e.file_name);
      folder.Write(e.file_name, e.size, [&pieces](uint8_t* b, int64_t n) { return pieces->Read(b, n); },
                   InstalledMode(false, 0644));
      manifest.files.push_back(e.file_name);
    } else {
      copy(e.file_name, e.file_name, false);
    }
  }

  // The external image folders.
  for (size_t i = 0; i < plan.externals.size(); ++i) {
    folder.MakeFolder(plan.externals[i], manifest.folders);
    for (const std::string& image : plan.images[i])
      copy(plan.externals[i] + "/" + image, plan.externals[i] + "/" + image, false);
  }

  // The icons, as PNG files beside the publications.
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (plan.icons[i].empty()) continue;
    const std::string png_name = ChangeFileExt(list.entries[i].file_name, ".png");
    mode_t mode = 0;
    auto in = source.Open(plan.icons[i], &mode);
    std::string ico(static_cast<size_t>(std::min(in->Size(), kMaxIconBytes)), '\0'), png;
    ico.resize(static_cast<size_t>(in->Read(ico.data(), static_cast<int64_t>(ico.size()))));
    if (!request.convert_icon(ico, png)) {
      plan.icons[i].clear();
      continue;
    }
    progress(png_name);
    folder.WriteBytes(png_name, png, InstalledMode(false, mode));
    manifest.files.push_back(png_name);
  }
}

// Writes a launcher file, making its folder (and the folders above it)
// when missing; each folder made is named in the manifest.
void WriteLauncher(const std::string& path, const std::string& text, TInstallManifest& manifest) {
  MakeFoldersRecorded(Parent(path), manifest.folders);
  ReplaceFileContents(path, text);
  manifest.launchers.push_back({path, LauncherDigest(text)});
}

// A launcher per publication, in a menu folder named by the group when
// there is one; each named in manifest with the digest of what is written.
void InstallLaunchers(const TSetupList& list, const TInstallRequest& request, const std::string& folder,
                      const std::vector<std::string>& icons, const TInstallManifest& earlier,
                      TInstallManifest& manifest) {
  const bool menu_folder = !list.group.empty();
  const std::string id =
      LauncherId(Slug(AnsiToUtf8(InstallFolderName(list))), list.entries.size(), menu_folder, request.xdg, earlier);
  const std::string category = menu_folder ? "X-Folivane-" + id.substr(std::string(kLauncherPrefix).size()) : "Education";
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto& e = list.entries[i];
    const std::string png = folder + "/" + ChangeFileExt(e.file_name, ".png");
    TLauncher l;
    std::string title = e.title.empty() ? list.title : e.title;
    l.name = AnsiToUtf8(i == 0 && !list.icon.empty() ? list.icon : title);
    l.comment = AnsiToUtf8(title);
    l.program = folder + "/" + kViewerProgramFile;
    l.argument = folder + "/" + e.file_name;
    l.working_dir = folder;
    l.icon = icons[i].empty() ? "" : png;
    l.category = category;
    WriteLauncher(request.xdg.Applications() + "/" + id + "-" + std::to_string(i + 1) + ".desktop",
                  DesktopEntryText(l), manifest);
  }
  if (menu_folder) {
    WriteLauncher(request.xdg.DesktopDirectories() + "/" + id + ".directory",
                  DirectoryEntryText(AnsiToUtf8(list.group)), manifest);
    WriteLauncher(request.xdg.MergedMenus() + "/" + id + ".menu",
                  MergedMenuText(AnsiToUtf8(list.group), id + ".directory", category), manifest);
  }
}

// What the earlier install of this folder wrote and this run has not
// written again stays named in the manifest, so that removing the install
// still takes it away: its files still in the folder, its launchers of our
// own name that still hold what it wrote, and the folders it made that are
// still there. Whatever else it names (a manifest this installer did not
// write) is dropped.
void KeepEarlierEntries(const TInstallManifest& earlier, const std::string& folder, const TXdgFolders& xdg,
                        TInstallManifest& manifest) {
  std::set<std::string> files(manifest.files.begin(), manifest.files.end());
  for (const std::string& rel : earlier.files) {
    struct stat st;
    if (!IsSafeRelativeName(rel) || rel == kInstallManifestFile || files.count(rel) ||
        ::lstat((folder + "/" + rel).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    files.insert(rel);
    manifest.files.push_back(rel);
  }
  const std::string launcher_folders[] = {xdg.Applications(), xdg.DesktopDirectories(), xdg.MergedMenus()};
  std::set<std::string> launchers;
  for (const auto& l : manifest.launchers) launchers.insert(l.path);
  for (const TInstalledLauncher& l : earlier.launchers) {
    size_t slash = l.path.find_last_of('/');
    if (slash == std::string::npos || launchers.count(l.path) ||
        std::find(std::begin(launcher_folders), std::end(launcher_folders), l.path.substr(0, slash)) ==
            std::end(launcher_folders) ||
        l.path.compare(slash + 1, std::string(kLauncherPrefix).size(), kLauncherPrefix) != 0 ||
        !LauncherUnchanged(l))
      continue;
    launchers.insert(l.path);
    manifest.launchers.push_back(l);
  }
  std::set<std::string> folders(manifest.folders.begin(), manifest.folders.end());
  for (const std::string& dir : earlier.folders) {
    struct stat st;
    if (folders.count(dir) || ::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    folders.insert(dir);
    manifest.folders.push_back(dir);
  }
}

}  // namespace

std::string InstallFolderName(const TSetupList& list) {
  std::string name;
  size_t slash = list.path.find_last_of("\\/");
  name = Trim(slash == std::string::npos ? list.path : list.path.substr(slash + 1));
  if (name.size() == 2 && name[1] == ':') name.clear();  // a bare drive
  if (!IsPlainFileName(name)) name = Trim(list.icon);
  if (!IsPlainFileName(name)) name = "FVViewer books";
  return name;
}

std::string InstallFolderPath(const TSetupList& list, const TXdgFolders& xdg) {
  return xdg.data_home + "/" + kBooksFolder + "/" + AnsiToUtf8(InstallFolderName(list));
}

bool InstallSetup(const TSetupList& list, const TInstallRequest& request, TInstallResult& result) {
  if (request.xdg.data_home.empty() || request.xdg.data_home[0] != '/')
    throw EInstallError("The user's data folder is unknown (HOME is not set)");
  // The folder of the line list; a split set's disk folders lie beside it,
  // so the whole set is read from the folder above.
  const std::string setup = RealPath(request.setup_folder);
  if (setup.empty()) throw EInstallError("The setup folder cannot be read: " + request.setup_folder);
  TSetupSource source(list.split ? Parent(setup) : setup);
  TPlan plan = MakePlan(list, request, source, list.split ? ExtractFileName(setup) + "/" : "");

  TInstallFolder folder(request.xdg.data_home + "/" + kBooksFolder, AnsiToUtf8(InstallFolderName(list)));
  result.folder = folder.Path();
  TInstallManifest earlier;
  std::vector<std::string> unknown;
  const bool existed = folder.Look();
  const bool had_earlier = existed && folder.ReadEarlierManifest(earlier, unknown);
  folder.CheckNames(plan.files, plan.externals, earlier);
  if (!had_earlier && folder.HasEntries() && request.confirm_existing && !request.confirm_existing(folder.Path()))
    return false;

  // The manifest names what this run writes, and what the earlier install
  // of this folder left that is still its own; it is written last (after a
  // failure too, so that what was written can be taken away).
  TInstallManifest& manifest = result.manifest;
  manifest = TInstallManifest();
  try {
    folder.Create(manifest.folders);
    InstallFiles(list, request, source, plan, folder, manifest);
    InstallLaunchers(list, request, folder.Path(), plan.icons, earlier, manifest);
  } catch (...) {
    KeepEarlierEntries(earlier, folder.Path(), request.xdg, manifest);
    try {
      if (!manifest.files.empty() || !manifest.launchers.empty() || !manifest.folders.empty())
        folder.WriteBytes(kInstallManifestFile, manifest.Text(), InstalledMode(false, 0644));
    } catch (const Exception&) {
    }
    throw;
  }
  KeepEarlierEntries(earlier, folder.Path(), request.xdg, manifest);
  folder.WriteBytes(kInstallManifestFile, manifest.Text(), InstalledMode(false, 0644));
  return true;
}
