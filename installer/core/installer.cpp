#include "installer/core/installer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "archive/archiver.h"
#include "installer/core/desktop_entry.h"
#include "installer/core/uninstaller.h"
#include "platform/core/dir_listing.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "publication/scramble.h"
#include "publication/settings_reader.h"

namespace {

constexpr int kMaxDisks = 9999;

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
}

std::string Parent(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  size_t slash = d.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : d.substr(0, slash);
}

// Reads a byte stream that continues from one piece file to the next.
class TPieceReader {
 public:
  explicit TPieceReader(std::string root) : root_(std::move(root)) {}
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
    std::string path = root_ + "/" + SetupDiskFolderName(disk_) + "/" + SetupPieceName(disk_);
    if (!IsFile(path)) throw EInstallError("A piece of the publications is missing: " + path);
    piece_ = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyWrite);
  }
  std::string root_;
  int disk_ = 1;
  std::unique_ptr<TFileStream> piece_;
};

// Writes size bytes from read into dest through a temporary file that
// replaces dest only when complete.
void WriteFromReader(const std::string& dest, int64_t size, const std::function<int64_t(uint8_t*, int64_t)>& read,
                     mode_t mode) {
  std::string temp = CreateTempFileBeside(dest);
  try {
    TFileStream out(temp, fmOpenReadWrite);
    std::vector<uint8_t> buffer(65536);
    for (int64_t left = size; left > 0;) {
      int64_t want = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
      int64_t got = read(buffer.data(), want);
      if (got != want) throw EInstallError("A file of the setup folder is shorter than listed: " + dest);
      out.WriteBuffer(buffer.data(), got);
      left -= got;
    }
    if (!FlushFileToDisk(out.Handle())) throw EWriteError("Cannot write file \"" + dest + "\"");
  } catch (...) {
    DeleteFile(temp);
    throw;
  }
  ::chmod(temp.c_str(), mode);
  if (!RenameFile(temp, dest)) {
    DeleteFile(temp);
    throw EInstallError("Cannot create file \"" + dest + "\"");
  }
}

void CopyWhole(const std::string& source, const std::string& dest, mode_t mode) {
  TFileStream in(source, fmOpenRead | fmShareDenyWrite);
  int64_t size = in.Size();
  WriteFromReader(dest, size, [&in](uint8_t* b, int64_t n) { return in.Read(b, n); }, mode);
}

void WriteText(const std::string& dest, const std::string& text) {
  ForceDirectories(Parent(dest));
  ReplaceFileContents(dest, text);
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

bool FolderHasEntries(const std::string& dir) {
  try {
    return ListDirectory(dir).size() > 2;
  } catch (const Exception&) {
    return false;
  }
}

// The external image folder a compiled publication names in its settings
// (without the trailing "\"), "" when it names none or cannot be read.
std::string ExternalFolderOf(const std::string& publication) {
  try {
    TArchiver archiver;
    archiver.Key = kSystemKey;
    TMemoryStream config;
    archiver.ExpandStreamFromArchive(publication, config, "config.ttt");
    descrambleStream(config);
    std::string text = config.ToString();
    TStringList lines;
    for (size_t start = 0; start < text.size();) {
      size_t cr = text.find('\r', start);
      lines.Add(text.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
      start = cr == std::string::npos ? text.size() : cr + 2;
    }
    std::string folder = textOp(lines, "EXTERNAL");
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
  } catch (const Exception&) {
    return "";
  }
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

// Copies the programs, the publications, their icons and external image
// folders into folder, each named in manifest before it is written. An
// icon that cannot be converted is dropped from icons.
void InstallFiles(const TSetupList& list, const TInstallRequest& request, const std::string& setup,
                  const std::string& folder, std::vector<std::string>& icons,
                  const std::vector<std::string>& externals, bool with_setup_program, bool with_splash,
                  TInstallManifest& manifest) {
  auto record = [&manifest](const std::string& name) { manifest.files.push_back(name); };
  auto progress = [&request](const std::string& name) {
    if (request.progress) request.progress(name);
  };

  // The viewer.
  progress(kViewerProgramFile);
  const std::string viewer_dat = setup + "/" + kViewerArchiveFile;
  const std::string viewer_dest = folder + "/" + kViewerProgramFile;
  record(kViewerProgramFile);
  if (IsFile(viewer_dat)) {
    TArchiver archiver;
    archiver.Key = kSystemKey;
    TStringList members(true);
    archiver.ScanArchiveFile(viewer_dat, members);
    if (members.Count() != 1) throw EInstallError("The compressed viewer is not a valid file: " + viewer_dat);
    TMemoryStream program;
    archiver.ExpandStreamFromArchive(viewer_dat, program, members[0]);
    program.SetPosition(0);
    WriteFromReader(viewer_dest, program.Size(), [&program](uint8_t* b, int64_t n) { return program.Read(b, n); },
                    0755);
  } else {
    CopyWhole(setup + "/" + kViewerProgramFile, viewer_dest, 0755);
  }
  // The setup program itself, so that the reader can remove the install
  // later with "fvsetup --remove" from the install folder.
  if (with_setup_program) {
    record(kSetupProgramFile);
    CopyWhole(setup + "/" + kSetupProgramFile, folder + "/" + kSetupProgramFile, 0755);
  }
  if (with_splash) {
    record(kSplashFile);
    CopyWhole(setup + "/" + kSplashFile, folder + "/" + kSplashFile, 0644);
  }

  // The publications.
  std::unique_ptr<TPieceReader> pieces;
  if (list.split) pieces = std::make_unique<TPieceReader>(Parent(setup));
  for (const auto& e : list.entries) {
    progress(e.file_name);
    record(e.file_name);
    const std::string dest = folder + "/" + e.file_name;
    if (pieces) {
      WriteFromReader(dest, e.size, [&pieces](uint8_t* b, int64_t n) { return pieces->Read(b, n); }, 0644);
    } else {
      TFileStream in(setup + "/" + e.file_name, fmOpenRead | fmShareDenyWrite);
      WriteFromReader(dest, e.size, [&in](uint8_t* b, int64_t n) { return in.Read(b, n); }, 0644);
    }
  }

  // The external image folders.
  for (const std::string& external : externals) {
    const std::string source = setup + "/" + external;
    const std::string dest = folder + "/" + external;
    for (const TDirEntry& image : ListDirectory(source)) {
      if (image.is_directory || !IsPlainFileName(image.name) || !IsFile(source + "/" + image.name)) continue;
      if (!DirectoryExists(dest) && !ForceDirectories(dest))
        throw EInstallError("The install folder could not be created: " + dest);
      record(external + "/" + image.name);
      CopyWhole(source + "/" + image.name, dest + "/" + image.name, 0644);
    }
  }

  // The icons, as PNG files beside the publications.
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (icons[i].empty()) continue;
    const std::string png_name = ChangeFileExt(list.entries[i].file_name, ".png");
    record(png_name);
    if (!request.convert_icon(icons[i], folder + "/" + png_name)) icons[i].clear();
  }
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
  auto write = [&manifest](const std::string& path, const std::string& text) {
    manifest.launchers.push_back({path, LauncherDigest(text)});
    WriteText(path, text);
  };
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
    write(request.xdg.Applications() + "/" + id + "-" + std::to_string(i + 1) + ".desktop", DesktopEntryText(l));
  }
  if (menu_folder) {
    write(request.xdg.DesktopDirectories() + "/" + id + ".directory", DirectoryEntryText(AnsiToUtf8(list.group)));
    write(request.xdg.MergedMenus() + "/" + id + ".menu",
          MergedMenuText(AnsiToUtf8(list.group), id + ".directory", category));
  }
}

// What the earlier install of this folder wrote and this run has not
// written again stays named in the manifest, so that removing the install
// still takes it away: its files still in the folder, and its launchers of
// our own name that still hold what it wrote. Whatever else it names (a
// manifest this installer did not write) is dropped.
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
}

}  // namespace

std::string InstallFolderName(const TSetupList& list) {
  std::string name;
  size_t slash = list.path.find_last_of("\\/");
  name = Trim(slash == std::string::npos ? list.path : list.path.substr(slash + 1));
  if (name.size() == 2 && name[1] == ':') name.clear();  // a bare drive
  if (!IsPlainFileName(name)) name = Trim(list.icon);
  if (!IsPlainFileName(name)) name = "FVViewer books";
  static const char* const kDesktopFolders[] = {"applications", "desktop-directories", "icons", "mime", "fonts",
                                                "themes", "sounds", "menus", "Trash", "keyrings"};
  for (const char* f : kDesktopFolders)
    if (SameText(name, f)) return name + " books";
  return name;
}

bool InstallSetup(const TSetupList& list, const TInstallRequest& request, TInstallResult& result) {
  if (request.xdg.data_home.empty() || request.xdg.data_home[0] != '/')
    throw EInstallError("The user's data folder is unknown (HOME is not set)");
  std::string setup = request.setup_folder;
  while (setup.size() > 1 && setup.back() == '/') setup.pop_back();
  const std::string folder = request.xdg.data_home + "/" + AnsiToUtf8(InstallFolderName(list));
  result.folder = folder;

  // What the setup folder must hold, checked before anything is written.
  std::string viewer_dat = setup + "/" + kViewerArchiveFile;
  std::string viewer = setup + "/" + kViewerProgramFile;
  if (!IsFile(viewer_dat) && !IsFile(viewer)) throw EInstallError("The setup folder holds no viewer: " + setup);
  std::string pieces_root = Parent(setup);
  std::string icon_folder = setup;
  if (list.split) {
    int64_t total = 0, found = 0;
    for (const auto& e : list.entries) {
      if (e.size > INT64_MAX / 2 - total) throw EInstallError("The setup list gives sizes too large to be true");
      total += e.size;
    }
    int disk = 1;
    for (; found < total || disk == 1; ++disk) {
      std::string piece = pieces_root + "/" + SetupDiskFolderName(disk) + "/" + SetupPieceName(disk);
      int64_t size = SizeOf(piece);
      if (size < 0) throw EInstallError("A piece of the publications is missing: " + piece);
      found += size;
      icon_folder = pieces_root + "/" + SetupDiskFolderName(disk);
      if (disk >= kMaxDisks) break;
    }
    if (found < total) throw EInstallError("The pieces of the publications are shorter than listed");
  } else {
    for (const auto& e : list.entries) {
      std::string path = setup + "/" + e.file_name;
      if (SizeOf(path) != e.size)
        throw EInstallError("A publication is missing or not of its listed size: " + path);
    }
  }

  // Every name the install writes into the install folder, checked before
  // anything is written: the setup folder decides none of the installer's
  // own files, and no two files of the install share a name.
  const bool with_setup_program = IsFile(setup + "/" + kSetupProgramFile);
  const bool with_splash = IsFile(setup + "/" + kSplashFile);
  std::vector<std::string> names = {kViewerProgramFile};
  if (with_setup_program) names.push_back(kSetupProgramFile);
  if (with_splash) names.push_back(kSplashFile);
  std::vector<std::string> icons(list.entries.size());  // the icon file of each publication, or ""
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto& e = list.entries[i];
    names.push_back(e.file_name);
    std::string ico = icon_folder + "/" + LowerCase(ChangeFileExt(e.file_name, ".ico"));
    std::string png_name = ChangeFileExt(e.file_name, ".png");
    if (IsFile(ico) && request.convert_icon && IsPlainFileName(png_name)) {
      icons[i] = ico;
      names.push_back(png_name);
    }
  }
  // The external image folders the setup builder wrote beside the
  // publications: the viewer looks for them in the same folder beside the
  // installed publication.
  std::vector<std::string> externals;
  if (!list.split) {
    for (const auto& e : list.entries) {
      std::string external = ExternalFolderOf(setup + "/" + e.file_name);
      if (!IsPlainFileName(external) || std::find(externals.begin(), externals.end(), external) != externals.end())
        continue;
      if (!DirectoryExists(setup + "/" + external)) continue;
      externals.push_back(external);
      names.push_back(external);
    }
  }
  RefuseClashingNames(names);

  TInstallManifest earlier;
  std::vector<std::string> unknown;
  bool had_earlier = ReadInstallManifest(folder, earlier, unknown);
  if (!had_earlier && FolderHasEntries(folder) && request.confirm_existing && !request.confirm_existing(folder))
    return false;
  if (!DirectoryExists(folder) && !ForceDirectories(folder))
    throw EInstallError("The install folder could not be created: " + folder);

  // The manifest names what this run writes, and what the earlier install
  // of this folder left that is still its own; it is written last (after a
  // failure too, so that what was written can be taken away).
  TInstallManifest& manifest = result.manifest;
  manifest = TInstallManifest();
  try {
    InstallFiles(list, request, setup, folder, icons, externals, with_setup_program, with_splash, manifest);
    InstallLaunchers(list, request, folder, icons, earlier, manifest);
  } catch (...) {
    KeepEarlierEntries(earlier, folder, request.xdg, manifest);
    if (!manifest.files.empty() || !manifest.launchers.empty()) WriteInstallManifest(folder, manifest);
    throw;
  }
  KeepEarlierEntries(earlier, folder, request.xdg, manifest);
  if (!WriteInstallManifest(folder, manifest))
    throw EInstallError("The install manifest could not be written in " + folder);
  return true;
}
