#include "installer/core/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "archive/archiver.h"
#include "archive/member_walk.h"
#include "installer/core/desktop_entry.h"
#include "installer/core/install_journal.h"
#include "installer/core/setup_source.h"
#include "installer/core/uninstaller.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/sha256.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "publication/settings_member.h"
#include "publication/settings_reader.h"

namespace {

constexpr int kMaxDisks = 9999;
// The folders tried for one install name: <name>, <name>-2, ... this one.
constexpr int kMaxFoldersOfOneName = 99;
// The longest slug a launcher's name takes.
constexpr size_t kMaxSlugBytes = 100;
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

// Expands the one member of an archive stream into dest; false when the
// archive holds no member or more than one (the second is not expanded).
bool ExpandOnlyMember(TStream& archive, TStream& dest) {
  TArchiver archiver;
  archiver.Key = kSystemKey;
  archive.SetPosition(0);
  TMemberWalk walk(archiver, archive);
  if (!walk.Next()) return false;
  walk.Expand(dest);
  return !walk.Next();
}

std::string Slug(const std::string& name) {
  std::string s;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) s += static_cast<char>(c);
    else if (c >= 'A' && c <= 'Z') s += static_cast<char>(c - 'A' + 'a');
    else if (!s.empty() && s.back() != '-') s += '-';
  }
  if (s.size() > kMaxSlugBytes) s.resize(kMaxSlugBytes);
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s.empty() ? "book" : s;
}

// The name a publication (or its icon) gets in the install folder: its
// name as UTF-8, as names are shown, since launchers are UTF-8 and must
// name it. Names the list gives in UTF-8 stay as they are.
std::string InstalledName(const std::string& list_name) { return NameBytesToUtf8(list_name); }

// The n-th folder name of an install name (UTF-8): the name itself, then
// "<name>-2", "<name>-3", ..., each cut to what the file system takes.
std::string NumberedFolderName(const std::string& base, int n) {
  if (n == 1) return Utf8Prefix(base, kMaxFileNameBytes);
  const std::string suffix = "-" + std::to_string(n);
  return Utf8Prefix(base, kMaxFileNameBytes - suffix.size()) + suffix;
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

// Every part of every name the install writes fits the file system: the
// temporary names beside them are cut to fit (TempNameBeside), these
// cannot be.
void RefuseLongNames(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (size_t start = 0; start <= name.size();) {
      size_t slash = name.find('/', start);
      if (slash == std::string::npos) slash = name.size();
      if (slash - start > kMaxFileNameBytes)
        throw EInstallError("A name of the setup folder is longer than the file system takes: " + name);
      start = slash + 1;
    }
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

// Throws EInstallStopped when the request's keep_going asks to stop.
void StopIfAsked(const TInstallRequest& request) {
  if (request.keep_going && !request.keep_going()) throw EInstallStopped("The installation was stopped");
}

// The external image folder a compiled publication of the setup folder
// names in its settings (without the trailing "\"), "" when it names none.
// Its members are walked whole first, asking to go on before each, as the
// viewer lists them: a publication whose members or settings cannot be
// read (one cut short or without a name, more members than an archive
// holds) is refused, named, before anything is written.
std::string ExternalFolderOf(const TSetupSource& source, const std::string& publication,
                             const TInstallRequest& request) {
  const auto go_on = [&request] { StopIfAsked(request); };
  TStringList lines;
  try {
    auto archive = source.Open(publication);
    TArchiver archiver;
    archiver.Key = kSystemKey;
    TMemberWalk walk(archiver, *archive);
    walk.BeforeEachMember = go_on;
    while (walk.Next()) {
    }
    ReadSettingsMember(archiver, *archive, lines, go_on);
  } catch (const EInstallError&) {
    throw;
  } catch (const Exception& e) {
    throw EInstallError("A publication of the setup folder cannot be read: " + source.Folder() + "/" +
                        publication + ": " + e.Message());
  }
  std::string folder = textOp(lines, "EXTERNAL");
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// The digest of size bytes taken from read, asking to go on between blocks.
std::string DigestOfRead(const TReadBlock& read, int64_t size, const TInstallRequest& request) {
  TSha256 sha;
  std::vector<uint8_t> buffer(65536);
  for (int64_t left = size; left > 0;) {
    StopIfAsked(request);
    const int64_t n = read(buffer.data(), std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
    if (n <= 0) break;
    sha.Update(buffer.data(), static_cast<size_t>(n));
    left -= n;
  }
  return sha.HexDigest();
}

// The digest of a regular file of the setup folder, "" when there is none.
std::string SourceDigest(const TSetupSource& source, const std::string& rel, const TInstallRequest& request) {
  if (source.FileSize(rel) < 0) return "";
  auto in = source.Open(rel);
  return DigestOfRead([&in](uint8_t* b, int64_t n) { return in->Read(b, n); }, in->Size(), request);
}

// What one install reads from the setup folder and writes into the install
// folder, worked out before anything is written.
struct TPlan {
  std::string list_folder;  // the folder of the line list, relative to the source ("" or "Disk_01/")
  bool viewer_compressed = false;
  bool with_setup_program = false;
  bool with_splash = false;
  std::vector<std::string> names;  // each publication's name in the install folder
  std::vector<std::string> icons;  // the icon file of each publication, relative to the source, or ""
  std::vector<std::string> externals;                   // external image folders
  std::vector<std::vector<std::string>> images;         // the files of each
  std::vector<std::string> files;                       // every file written, relative to the install folder
};

// The setup's identity as earlier versions gave it: its line list, and
// what it carries that is not a publication, by their digests.
std::string IdentityWithoutPublications(const TSetupList& list, const TSetupSource& source, const TPlan& plan,
                                        const TInstallRequest& request) {
  TSha256 sha;
  auto field = [&sha](const std::string& bytes) {
    sha.Update(std::to_string(bytes.size()) + ":");
    sha.Update(bytes);
  };
  field("Folivane setup");
  for (const std::string* f : {&list.group, &list.icon, &list.path, &list.speech, &list.title, &list.language})
    field(*f);
  field(list.split ? "split" : "single");
  for (const auto& e : list.entries) {
    field(e.file_name);
    field(std::to_string(e.size));
    field(e.title);
  }
  std::vector<std::string> carried = {plan.list_folder +
                                      (plan.viewer_compressed ? kViewerArchiveFile : kViewerProgramFile)};
  if (plan.with_setup_program) carried.push_back(plan.list_folder + kSetupProgramFile);
  if (plan.with_splash) carried.push_back(plan.list_folder + kSplashFile);
  for (const std::string& icon : plan.icons)
    if (!icon.empty()) carried.push_back(icon);
  for (const std::string& rel : carried) {
    field(rel);
    field(SourceDigest(source, rel, request));
  }
  return sha.HexDigest();
}

// The whole identity: that, with the digest of each publication's bytes
// (read from the pieces of a split set).
TSetupIdentity IdentityOf(const TSetupList& list, const TSetupSource& source, const TPlan& plan,
                          const TInstallRequest& request) {
  TSetupIdentity id;
  id.without_publications = IdentityWithoutPublications(list, source, plan, request);
  std::unique_ptr<TPieceReader> pieces;
  if (list.split) pieces = std::make_unique<TPieceReader>(source);
  for (const auto& e : list.entries)
    id.publications.push_back(
        pieces ? DigestOfRead([&pieces](uint8_t* b, int64_t n) { return pieces->Read(b, n); }, e.size, request)
               : SourceDigest(source, e.file_name, request));
  TSha256 sha;
  sha.Update(id.without_publications);
  for (const std::string& d : id.publications) sha.Update(d);
  id.identity = sha.HexDigest();
  return id;
}

// Whether the install an earlier manifest describes was made by this
// setup: it names this setup's identity; or it was made by an earlier
// version, which named the setup without its publications' bytes, and
// every publication it placed holds exactly this setup's bytes (an
// install that never placed one, or placed other bytes under its name, is
// another setup's).
bool MadeBy(const TInstallManifest& earlier, const TSetupIdentity& id, const TPlan& plan) {
  if (earlier.setup.empty()) return false;
  if (earlier.setup == id.identity) return true;
  if (earlier.setup != id.without_publications) return false;
  for (size_t i = 0; i < plan.names.size(); ++i) {
    const std::vector<std::string> digests = earlier.DigestsOf(plan.names[i]);
    if (digests.empty() ||
        std::any_of(digests.begin(), digests.end(), [&](const std::string& d) { return d != id.publications[i]; }))
      return false;
  }
  return true;
}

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
    plan.names.push_back(InstalledName(e.file_name));
    names.push_back(plan.names[i]);
    std::string ico = icon_folder + LowerCase(ChangeFileExt(e.file_name, ".ico"));
    std::string png_name = ChangeFileExt(plan.names[i], ".png");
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
      std::string external = ExternalFolderOf(source, e.file_name, request);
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
  RefuseLongNames(plan.files);
  RefuseLongNames(plan.externals);
  return plan;
}

// The install folder chosen for one install, with what an earlier install
// of the same setup left there.
struct TTarget {
  std::unique_ptr<TInstallFolder> folder;
  bool exists = false;
  bool has_earlier = false;
  TInstallManifest earlier;
};

enum class TChoice { Chosen, Declined };

// The setup's identity, worked out the first time it is asked for (it
// reads every publication whole).
using TIdentityOnce = std::function<const TSetupIdentity&()>;

// The first folder of the install name that is free, holds an install of
// this same setup, or holds no install at all (after the user agrees to
// install into it when it holds anything). A folder whose manifest names
// another setup, or none, is another book's.
TChoice ChooseFolder(const TSetupList& list, const TInstallRequest& request, const TPlan& plan,
                     const TIdentityOnce& identity, TTarget& target) {
  const std::string books = request.xdg.data_home + "/" + kBooksFolder;
  const std::string base = AnsiToUtf8(InstallFolderName(list));
  for (int n = 1; n <= kMaxFoldersOfOneName; ++n) {
    target = TTarget();
    target.folder = std::make_unique<TInstallFolder>(books, NumberedFolderName(base, n));
    TInstallFolder& folder = *target.folder;
    try {
      target.exists = folder.Look();
    } catch (const EInstallError&) {
      continue;  // the name is taken by something that is no folder
    }
    if (!target.exists) return TChoice::Chosen;
    std::vector<std::string> unknown;
    bool has_manifest = false;
    try {
      has_manifest = folder.ReadEarlierManifest(target.earlier, unknown);
    } catch (const EInstallError&) {
      continue;  // a file of the manifest's name that is none: not ours
    }
    if (has_manifest) {
      if (!MadeBy(target.earlier, identity(), plan)) continue;
      target.has_earlier = true;
      return TChoice::Chosen;
    }
    target.earlier = TInstallManifest();
    if (folder.HasEntries() && request.confirm_existing && !request.confirm_existing(folder.Path()))
      return TChoice::Declined;
    return TChoice::Chosen;
  }
  throw EInstallError("Other setups have installed books under this name; this one is not installed over them: " +
                      books + "/" + NumberedFolderName(base, 1));
}

// Writes from one install: every temporary file and every file named in
// the manifest before the step, and what this run placed, by digest.
class TInstallWriter {
 public:
  TInstallWriter(const TInstallRequest& request, TInstallFolder& folder, TManifestJournal& journal)
      : request_(request), folder_(folder), journal_(journal) {}

  void Write(const std::string& rel, int64_t size, const TReadBlock& read, mode_t mode) {
    if (request_.progress) request_.progress(rel);
    std::string digest;
    folder_.Write(rel, size, read, mode, Steps(rel, digest, false));
    placed_[rel] = digest;
  }
  void WriteBytes(const std::string& rel, const std::string& bytes, mode_t mode) {
    Write(rel, static_cast<int64_t>(bytes.size()), ReadFromBytes(bytes), mode);
  }
  void MakeFolder(const std::string& rel) {
    if (folder_.MakeFolder(rel)) journal_.AddFolder(folder_.Path() + "/" + rel);
  }
  // A launcher file, making its folder (and the folders above it) when
  // missing; it replaces a file there only when it is the earlier
  // install's (the launcher id is chosen so).
  void WriteLauncher(const std::string& path, const std::string& text) {
    const std::string dir = Parent(path);
    std::vector<std::string> made;
    MakeFoldersRecorded(dir, made);
    for (const std::string& f : made) journal_.AddFolder(f);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw EInstallError("The folder cannot be read: " + dir);
    std::string digest;
    try {
      PutFileAt(fd, ExtractFileName(path), path, static_cast<int64_t>(text.size()), ReadFromBytes(text),
                InstalledMode(false, 0644), Exists(path), Steps(path, digest, true));
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    placed_[path] = digest;
  }

  // The digest this run placed rel (or a launcher's path) with, or "".
  std::string Placed(const std::string& name) const {
    auto it = placed_.find(name);
    return it == placed_.end() ? "" : it->second;
  }

 private:
  TWriteSteps Steps(const std::string& name, std::string& digest, bool launcher) {
    TWriteSteps steps;
    steps.making_temp = [this, &name, launcher](const std::string& temp) {
      journal_.AddTemp(launcher ? Parent(name) + "/" + temp : temp);
    };
    steps.placing = [this, &name, &digest, launcher](const std::string& d) {
      digest = d;
      if (launcher)
        journal_.AddLauncher({name, d});
      else
        journal_.AddFile({name, d});
    };
    steps.between_blocks = [this] { StopIfAsked(request_); };
    return steps;
  }

  const TInstallRequest& request_;
  TInstallFolder& folder_;
  TManifestJournal& journal_;
  std::map<std::string, std::string> placed_;
};

// Copies the programs, the publications, their icons and external image
// folders into the install folder. An icon that cannot be converted is
// dropped from plan.icons.
void InstallFiles(const TSetupList& list, const TInstallRequest& request, const TSetupSource& source, TPlan& plan,
                  TInstallWriter& writer) {
  // A file of the setup folder copied whole.
  auto copy = [&](const std::string& from, const std::string& to, bool program) {
    mode_t mode = 0;
    auto in = source.Open(from, &mode);
    writer.Write(
        to, in->Size(), [&in](uint8_t* b, int64_t n) { return in->Read(b, n); }, InstalledMode(program, mode));
  };

  // The viewer.
  if (plan.viewer_compressed) {
    const std::string dat = plan.list_folder + kViewerArchiveFile;
    mode_t mode = 0;
    auto in = source.Open(dat, &mode);
    TStoppableMemoryStream program([&request] { StopIfAsked(request); });
    if (!ExpandOnlyMember(*in, program))
      throw EInstallError("The compressed viewer is not a valid file: " + source.Folder() + "/" + dat);
    writer.WriteBytes(kViewerProgramFile, program.ToString(), InstalledMode(true, mode));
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
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto& e = list.entries[i];
    if (pieces)
      writer.Write(
          plan.names[i], e.size, [&pieces](uint8_t* b, int64_t n) { return pieces->Read(b, n); },
          InstalledMode(false, 0644));
    else
      copy(e.file_name, plan.names[i], false);
  }

  // The external image folders.
  for (size_t i = 0; i < plan.externals.size(); ++i) {
    writer.MakeFolder(plan.externals[i]);
    for (const std::string& image : plan.images[i])
      copy(plan.externals[i] + "/" + image, plan.externals[i] + "/" + image, false);
  }

  // The icons, as PNG files beside the publications.
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (plan.icons[i].empty()) continue;
    mode_t mode = 0;
    auto in = source.Open(plan.icons[i], &mode);
    std::string ico(static_cast<size_t>(std::min(in->Size(), kMaxIconBytes)), '\0'), png;
    ico.resize(static_cast<size_t>(in->Read(ico.data(), static_cast<int64_t>(ico.size()))));
    if (!request.convert_icon(ico, png)) {
      plan.icons[i].clear();
      continue;
    }
    writer.WriteBytes(ChangeFileExt(plan.names[i], ".png"), png, InstalledMode(false, mode));
  }
}

// A launcher per publication, in a menu folder named by the group when
// there is one.
void InstallLaunchers(const TSetupList& list, const TInstallRequest& request, const TInstallFolder& folder,
                      const TPlan& plan, const TInstallManifest& earlier, TInstallWriter& writer) {
  const bool menu_folder = !list.group.empty();
  const std::string id =
      LauncherId(Slug(ExtractFileName(folder.Path())), list.entries.size(), menu_folder, request.xdg, earlier);
  const std::string category = menu_folder ? "X-Folivane-" + id.substr(std::string(kLauncherPrefix).size()) : "Education";
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const auto& e = list.entries[i];
    TLauncher l;
    std::string title = e.title.empty() ? list.title : e.title;
    l.name = AnsiToUtf8(i == 0 && !list.icon.empty() ? list.icon : title);
    l.comment = AnsiToUtf8(title);
    l.program = folder.Path() + "/" + kViewerProgramFile;
    l.argument = folder.Path() + "/" + plan.names[i];
    l.working_dir = folder.Path();
    l.icon = plan.icons[i].empty() ? "" : folder.Path() + "/" + ChangeFileExt(plan.names[i], ".png");
    l.category = category;
    writer.WriteLauncher(request.xdg.Applications() + "/" + id + "-" + std::to_string(i + 1) + ".desktop",
                         DesktopEntryText(l));
  }
  if (menu_folder) {
    writer.WriteLauncher(request.xdg.DesktopDirectories() + "/" + id + ".directory",
                         DirectoryEntryText(AnsiToUtf8(list.group)));
    writer.WriteLauncher(request.xdg.MergedMenus() + "/" + id + ".menu",
                         MergedMenuText(AnsiToUtf8(list.group), id + ".directory", category));
  }
}

// The manifest as it stands once the install ends, naming setup, one line
// per entry: what this run placed, and what earlier runs of this setup
// placed that still holds what they wrote (their files still in the
// folder, their launchers of our own name, the folders they made that are
// still there). The temporary files are gone, and so are their lines.
TInstallManifest Settled(const TInstallManifest& journal, const std::string& setup, TInstallFolder& folder,
                         const TXdgFolders& xdg, const TInstallWriter& writer) {
  TInstallManifest out;
  out.setup = setup;
  TUninstallReport removed;
  RemoveInstallTemps(folder.Path(), journal.temps, xdg, kPublicationLaunchers, removed);
  std::set<std::string> seen;
  for (const TWrittenFile& f : journal.files) {
    if (!seen.insert(f.path).second || !IsSafeRelativeName(f.path) || f.path == kInstallManifestFile) continue;
    std::string digest = writer.Placed(f.path);
    if (digest.empty()) {
      for (const std::string& d : journal.DigestsOf(f.path))
        if (FileHoldsAnyDigest(folder.Fd(), f.path, {d})) digest = d;
      if (digest.empty()) continue;
    }
    out.files.push_back({f.path, digest});
  }
  const std::string launcher_folders[] = {xdg.Applications(), xdg.DesktopDirectories(), xdg.MergedMenus()};
  seen.clear();
  for (const TInstalledLauncher& l : journal.launchers) {
    if (!seen.insert(l.path).second) continue;
    std::string digest = writer.Placed(l.path);
    if (digest.empty()) {
      const size_t slash = l.path.find_last_of('/');
      if (slash == std::string::npos ||
          std::find(std::begin(launcher_folders), std::end(launcher_folders), l.path.substr(0, slash)) ==
              std::end(launcher_folders) ||
          l.path.compare(slash + 1, std::string(kLauncherPrefix).size(), kLauncherPrefix) != 0)
        continue;
      for (const std::string& d : journal.DigestsOf(l.path))
        if (LauncherUnchanged({l.path, d})) digest = d;
      if (digest.empty()) continue;
    }
    out.launchers.push_back({l.path, digest});
  }
  seen.clear();
  for (const std::string& dir : journal.folders) {
    struct stat st;
    if (!seen.insert(dir).second || ::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    out.folders.push_back(dir);
  }
  return out;
}

// Takes away what a failed install wrote (not stopped on purpose, and
// with no earlier install of this setup in the folder): the files and
// launchers its manifest names, the manifest, and the folders it made,
// through the uninstaller; when the manifest was never started, only the
// folders made for it. False when something is left.
bool TakeAwayFailedInstall(TInstallFolder& folder, bool journal_started, const std::vector<std::string>& made,
                           const TXdgFolders& xdg) {
  if (journal_started) {
    const TUninstallReport report = UninstallFolder(folder.Path(), xdg, kPublicationLaunchers);
    if (!report.had_manifest || !report.failed.empty()) return false;
  } else {
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
  }
  for (const std::string& dir : made)
    if (Exists(dir)) return false;
  return true;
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

std::string InstallFolderPath(const TSetupList& list, const std::string& setup_folder, const TXdgFolders& xdg,
                              const std::function<bool()>& keep_going) {
  TInstallRequest request;
  request.setup_folder = setup_folder;
  request.xdg = xdg;
  request.keep_going = keep_going;
  try {
    const std::string setup = RealPath(setup_folder);
    TSetupSource source(list.split ? Parent(setup) : setup);
    const TPlan plan = MakePlan(list, request, source, list.split ? ExtractFileName(setup) + "/" : "");
    std::optional<TSetupIdentity> id;
    const TIdentityOnce identity = [&]() -> const TSetupIdentity& {
      if (!id) id = IdentityOf(list, source, plan, request);
      return *id;
    };
    TTarget target;
    if (!setup.empty() && ChooseFolder(list, request, plan, identity, target) == TChoice::Chosen)
      return target.folder->Path();
  } catch (const Exception&) {
  }
  return FirstInstallFolderPath(list, xdg);
}

std::string FirstInstallFolderPath(const TSetupList& list, const TXdgFolders& xdg) {
  return xdg.data_home + "/" + kBooksFolder + "/" + NumberedFolderName(AnsiToUtf8(InstallFolderName(list)), 1);
}

TSetupIdentity SetupIdentityOf(const TSetupList& list, const std::string& setup_folder,
                               const std::function<bool()>& keep_going) {
  TInstallRequest request;
  request.setup_folder = setup_folder;
  request.keep_going = keep_going;
  const std::string setup = RealPath(setup_folder);
  if (setup.empty()) throw EInstallError("The setup folder cannot be read: " + setup_folder);
  TSetupSource source(list.split ? Parent(setup) : setup);
  return IdentityOf(list, source, MakePlan(list, request, source, list.split ? ExtractFileName(setup) + "/" : ""),
                    request);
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
  const TSetupIdentity id = IdentityOf(list, source, plan, request);

  TTarget target;
  if (ChooseFolder(list, request, plan, [&id]() -> const TSetupIdentity& { return id; }, target) ==
      TChoice::Declined)
    return false;
  TInstallFolder& folder = *target.folder;
  result.folder = folder.Path();
  folder.CheckNames(plan.files, plan.externals, target.earlier);

  // The manifest is there before the first file and names each step before
  // it is taken; it is written whole at the end.
  TInstallManifest first;
  first.setup = id.identity;
  TManifestJournal journal;
  std::unique_ptr<TInstallWriter> writer;
  try {
    folder.Create(first.folders);
    journal.Start(folder.Fd(), folder.Path(), target.has_earlier ? &target.earlier : nullptr, first);
    writer = std::make_unique<TInstallWriter>(request, folder, journal);
    // What an earlier run of this setup left half done goes first.
    TUninstallReport removed;
    RemoveInstallTemps(folder.Path(), target.earlier.temps, request.xdg, kPublicationLaunchers, removed);
    InstallFiles(list, request, source, plan, *writer);
    InstallLaunchers(list, request, folder, plan, target.earlier, *writer);
    journal.Rewrite(Settled(journal.Current(), id.identity, folder, request.xdg, *writer));
  } catch (const std::exception& e) {
    // Stopped on purpose (a signal, Cancel), or over an earlier install of
    // this setup (whose files hold the same bytes): the manifest stays, so
    // that installing again finishes the install and the uninstaller can
    // take it away. Otherwise nothing of this install stays.
    const bool stopped = dynamic_cast<const EInstallStopped*>(&e) != nullptr;
    if ((stopped || target.has_earlier) && writer) {
      try {
        journal.Rewrite(Settled(journal.Current(), id.identity, folder, request.xdg, *writer));
      } catch (const Exception&) {
      }
      result.manifest = journal.Current();
      result.wrote = true;
      throw;
    }
    if (!target.has_earlier && !TakeAwayFailedInstall(folder, writer != nullptr, first.folders, request.xdg))
      throw EInstallError(std::string(e.what()) + "\nWhat the installation wrote could not all be taken away: " +
                          folder.Path());
    throw;
  }
  result.manifest = journal.Current();
  result.wrote = true;
  return true;
}
