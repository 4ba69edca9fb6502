/*
 * Builds a setup folder, or a set of disk folders, from one or more compiled publications: the
 * installer, the viewer (copied or compressed), an optional splash bitmap, a line list, the
 * publications and their icons. Build drives the whole path. It opens and checks every source
 * first (OpenSources, RefuseNameClashes, CheckDiskSize, RefuseSameFiles, AskReplace) and only then
 * writes, with Split cutting the publications into pieces across disk folders when they do not fit
 * one disk. Every write goes through Track or MakeDirTracked so changes_ records it; a write
 * failure or Cancel undoes the recorded changes, and only a finished build calls Keep. The flags
 * cancel_ and error_ are shared by all steps: cancel_ is set while messages are pumped and stays
 * set until Cancelled or the next Build, and error_ marks a build that left a file out.
 */
#include "authoring/core/setup_builder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <set>

#include "authoring/core/external_images.h"
#include "authoring/core/general.h"
#include "authoring/core/picture_files.h"
#include "authoring/core/program_copy.h"
#include "authoring/core/string_table.h"
#include "platform/core/dir_listing.h"
#include "platform/core/exceptions.h"
#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"
#include "publication/settings_member.h"
#include "publication/settings_reader.h"

// Preset disk size texts; parseDiskSize reads only the first word, so the first preset gives a
// capacity of 1457664 - 1000 = 1456664.
const char* const kSetupDiskPresets[2] = {"1457664 bytes 3.5\"", "1213952 bytes 5 1/4\""};

namespace {

// Separator that puts paths and reasons on lines of their own inside message box texts.
const std::string kCR = "\r";

// Settings from an open archive stream: the member "config.ttt".
TSetupPubSettings SettingsFromStream(TArchiver& archiver, TStream& archive) {
  TStringList lines;
  // Exceptions from reading the settings member are not caught here, so they pass to leePub's and
  // OpenSources' callers, which take them as an unreadable publication.
  ReadSettingsMember(archiver, archive, lines);
  TSetupPubSettings s;
  // The first six fields form the header of the line list; iconfile, external and splash are read
  // only for what Build copies or refuses.
  s.group = textOp(lines, "GROUP");
  s.icon = textOp(lines, "ICON");
  s.path = textOp(lines, "PATH");
  s.speech = textOp(lines, "SPEECH");
  s.title = textOp(lines, "TITLE");
  s.language = textOp(lines, "LANGUAGE");
  s.iconfile = textOp(lines, "ICONFILE");
  s.external = textOp(lines, "EXTERNAL");
  s.splash = textOp(lines, "SPLASH");
  return s;
}

// lstat counts any kind of entry, and a symbolic link counts even when its target is gone.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// An empty dir gives "/".
std::string WithSlash(const std::string& dir) {
  if (!dir.empty() && dir.back() == '/') return dir;
  return dir + "/";
}

// The chmod result is not checked; the copied program stays even if its mode cannot be set.
void MakeExecutable(const std::string& path) { ::chmod(path.c_str(), 0755); }

}  // namespace

// The file is open only for this read, with writers denied meanwhile; exceptions from opening or
// reading pass to the caller, and CheckPublications catches them.
TSetupPubSettings leePub(TArchiver& archiver, const std::string& publication) {
  TFileStream f(publication, fmOpenRead | fmShareDenyWrite);
  return SettingsFromStream(archiver, f);
}

// Six header lines from the first publication, then three lines per publication: file name, byte
// size measured when it was opened, and title, each ending in CRLF. Example: two publications with
// the second untitled give 12 lines, the last being resource string 202 followed by "1", its
// zero-based index.
std::string setupLineList(const TSetupPubSettings& first, const std::vector<TSetupListEntry>& entries) {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  line(first.group);
  line(first.icon);
  line(first.path);
  line(first.speech);
  line(first.title);
  line(first.language);
  for (size_t i = 0; i < entries.size(); ++i) {
    line(entries[i].file_name);
    line(std::to_string(entries[i].size));
    line(entries[i].title.empty() ? loadResString(202) + std::to_string(i) : entries[i].title);
  }
  return out;
}

// Accepts an optional sign and 1 to 15 digits as the first blank-separated word; the 15-digit
// limit keeps value * 10 inside int64. Anything else returns false and leaves capacity untouched.
// The result is the number less 1000, so "1000" gives 0 and "-5" gives -1005; ComputeSize ignores
// a capacity that is not positive, and CheckDiskSize needs room for the fixed files and one block.
bool parseDiskSize(const std::string& text, int64_t& capacity) {
  std::string t = Trim(text);
  size_t blank = t.find(' ');
  if (blank != std::string::npos) t = t.substr(0, blank);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size() || t.size() - i > 15) return false;
  int64_t value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    value = value * 10 + (t[i] - '0');
  }
  capacity = (negative ? -value : value) - 1000;
  return true;
}

// ---- the builder ----

struct TSetupBuilder::TSource {
  // The entry of Publications as given, used in messages and SameFile comparisons.
  std::string path;  // as listed
  // The name the publication gets in the setup folder; OpenSources keeps it unique among sources
  // without regard to case.
  std::string name;  // file name
  // Opened by OpenSources with writers denied and kept open until the build ends, so the bytes
  // copied come from the file that was checked.
  std::unique_ptr<TFileStream> stream;
  // Size at open time; the copy reads exactly this many bytes and the line list records this
  // number.
  int64_t size = 0;
  TSetupPubSettings settings;
};

// Where the build puts things.
struct TSetupBuilder::TPlan {
  std::string root;   // the chosen folder, ending in "/"
  std::string work;   // the folder of the fixed files: root or root + "Disk_01/"
  std::string splash; // the splash bitmap to copy, or ""
  // True only when several disks are wanted and the total exceeds one disk; a set that fits is
  // written whole into the first disk folder with the plain list file.
  bool split = false;
};

// Both are kept as references, so the archiver and the host must outlive the builder.
TSetupBuilder::TSetupBuilder(TArchiver& archiver, IAuthoringHost& host) : archiver_(archiver), host_(host) {}

// Publication sizes that are not positive add nothing. The programs count at their size without
// debug information, and a compressed viewer is estimated at (size / 19) * 9, so 1,900,000 bytes
// counts as 900,000.
TSetupBuilder::TSizes TSetupBuilder::ComputeSize() const {
  TSizes s;
  for (const auto& p : Publications) {
    int64_t size = FileSizeOf(p);
    if (size > 0) s.publications += size;
  }
  s.size_text = loadResString(68) + formatThousands(s.publications);
  // The programs are copied without their debug information.
  if (IncludeSetup) s.fixed += std::max<int64_t>(programSizeWithoutDebugInfo(InstallerSource), 0);
  int64_t viewer = std::max<int64_t>(programSizeWithoutDebugInfo(ViewerSource), 0);
  s.fixed += CompressViewer ? (viewer / 19) * 9 : viewer;
  s.total = s.publications + s.fixed;
  s.total_text = loadResString(69) + formatThousands(s.total);
  int64_t capacity = 0;
  if (SeveralDisks && parseDiskSize(DiskSizeText, capacity) && capacity > 0) {
    // Ceiling division: a total of 3,000,000 on a 1,456,664-byte disk gives (3,000,000 +
    // 1,456,663) / 1,456,664 = 3 disks.
    int64_t disks = (s.total + capacity - 1) / capacity;
    // A count above kSetupMaxDisks is stored as kSetupMaxDisks + 1, which Build refuses, and 0 is
    // raised to 1; the text still shows the count as computed.
    s.disks = disks > kSetupMaxDisks ? kSetupMaxDisks + 1 : static_cast<int>(std::max<int64_t>(disks, 1));
    s.total_text += ". Disquettes: " + std::to_string(disks);
  }
  return s;
}

// An unparsable size and a disk too small for the fixed files plus one block both return false
// after an error box, and Build then stops before writing anything.
bool TSetupBuilder::CheckDiskSize(int64_t& capacity) {
  if (!parseDiskSize(DiskSizeText, capacity)) {
    host_.MessageBox(loadResString(199), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  // The first disk must hold the fixed files and at least one whole block,
  // or splitting would make empty disks without end.
  if (capacity < ComputeSize().fixed + kSetupBlockSize) {
    host_.MessageBox(loadResString(200) + std::to_string(MinimumDiskSize()), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  return true;
}

// Fixed files plus kSetupDiskSpare: the figure the messages give as the smallest usable disk.
int64_t TSetupBuilder::MinimumDiskSize() const { return ComputeSize().fixed + kSetupDiskSpare; }

std::string TSetupBuilder::DiskSizeAdvice() const {
  return loadResString(954) + std::to_string(MinimumDiskSize()) + loadResString(955);
}

// Warns without stopping. The first publication needs icon, group, speech and title because the
// list header comes from it; later ones need only a title. An unreadable file gets one message if
// it exists and another, with its path, if it does not.
void TSetupBuilder::CheckPublications() {
  for (size_t i = 0; i < Publications.size(); ++i) {
    const std::string name = ExtractFileName(Publications[i]);
    TSetupPubSettings s;
    try {
      s = leePub(archiver_, Publications[i]);
    } catch (const Exception&) {
      std::string text = FileExists(Publications[i]) ? loadResString(203) + name + loadResString(945)
                                                     : loadResString(944) + ShownPath(Publications[i]);
      host_.MessageBox(text, TMsgKind::Warning, TMsgButtons::OK);
      continue;
    }
    if (i == 0) {
      if (s.icon.empty() || s.group.empty() || s.speech.empty() || s.title.empty())
        host_.MessageBox(loadResString(203) + name + loadResString(205), TMsgKind::Warning, TMsgButtons::OK);
    } else if (s.title.empty()) {
      host_.MessageBox(loadResString(203) + name + loadResString(204), TMsgKind::Warning, TMsgButtons::OK);
    }
  }
}

// Opens each publication in order and appends it to sources; the first problem shows an error and
// returns false with sources partly filled. Each file must open as a regular file (fstat rejects
// folders and devices) and must not be an earlier one by path or by SameFile. It must not share a
// name, ignoring case, with an earlier one, since all land in one folder. It must also be an
// archive with at least one member whose settings can be read.
bool TSetupBuilder::OpenSources(std::vector<TSource>& sources) {
  for (const auto& path : Publications) {
    TSource src;
    src.path = path;
    src.name = ExtractFileName(path);
    try {
      src.stream = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyWrite);
      struct stat st;
      if (::fstat(src.stream->Handle(), &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(path);
    } catch (const Exception&) {
      host_.MessageBox(loadResString(944) + ShownPath(path), TMsgKind::Error, TMsgButtons::OK);
      return false;
    }
    for (const auto& other : sources) {
      if (other.path == path || SameFile(other.path, path)) {
        host_.MessageBox(loadResString(203) + src.name + loadResString(946), TMsgKind::Error, TMsgButtons::OK);
        return false;
      }
      if (SameText(other.name, src.name)) {
        host_.MessageBox(loadResString(947) + kCR + ShownPath(other.path) + kCR + ShownPath(path), TMsgKind::Error,
                         TMsgButtons::OK);
        return false;
      }
    }
    try {
      TStringList members(true);
      archiver_.ScanArchiveStream(*src.stream, members);
      if (members.Count() == 0) throw EInvalidHeader();
      src.settings = SettingsFromStream(archiver_, *src.stream);
    } catch (const Exception&) {
      host_.MessageBox(loadResString(203) + src.name + loadResString(945), TMsgKind::Error, TMsgButtons::OK);
      return false;
    }
    // Measured once all checks have passed; it is the size every later copy and the line list use.
    src.size = src.stream->Size();
    sources.push_back(std::move(src));
  }
  return true;
}

// Example: "Guide.pub" with an icon also claims "guide.ico", so a later publication named
// "GUIDE.ICO" is refused, as is any name the setup folder uses for its own files.
bool TSetupBuilder::RefuseNameClashes(const std::vector<TSource>& sources) {
  // The setup folder's own files, then each publication and its icon: one
  // name each, without regard to case.
  std::set<std::string> names;
  for (const auto& s : sources) {
    std::vector<std::string> mine = {s.name};
    if (!s.settings.iconfile.empty()) mine.push_back(changeExt(s.name, ".ico"));
    for (const std::string& name : mine) {
      if (IsSetupOwnFileName(name) || !names.insert(LowerCase(name)).second) {
        host_.MessageBox(loadResString(203) + s.name + loadResString(958), TMsgKind::Error, TMsgButtons::OK);
        return false;
      }
    }
  }
  return true;
}

// Pairs each source with every destination the build may write and refuses when a destination is
// its own source, since writing it would overwrite the file being read. Empty source paths, such
// as an unset installer, are skipped.
bool TSetupBuilder::RefuseSameFiles(const std::vector<TSource>& sources, const TPlan& plan) {
  std::vector<std::pair<std::string, std::string>> copies;
  if (IncludeSetup) copies.emplace_back(InstallerSource, plan.work + kSetupProgramFile);
  copies.emplace_back(ViewerSource, plan.work + (CompressViewer ? kViewerArchiveFile : kViewerProgramFile));
  if (!plan.splash.empty()) copies.emplace_back(plan.splash, plan.work + kSplashFile);
  for (const auto& s : sources) {
    copies.emplace_back(s.path, plan.work + s.name);
    if (!s.settings.iconfile.empty()) copies.emplace_back(s.settings.iconfile, plan.work + changeExt(s.name, ".ico"));
  }
  // Pieces and icons of later disk folders left from an earlier set.
  for (int disk = 2; disk <= kSetupMaxDisks && DirectoryExists(plan.root + SetupDiskFolderName(disk)); ++disk) {
    std::string dir = plan.root + SetupDiskFolderName(disk) + "/";
    for (const auto& s : sources) {
      copies.emplace_back(s.path, dir + SetupPieceName(disk));
      if (!s.settings.iconfile.empty()) copies.emplace_back(s.settings.iconfile, dir + changeExt(s.name, ".ico"));
    }
  }
  for (const auto& [source, dest] : copies) {
    if (!source.empty() && SameFile(source, dest)) {
      host_.MessageBox(loadResString(940) + ShownPath(source) + kCR + loadResString(941), TMsgKind::Error,
                       TMsgButtons::OK);
      return false;
    }
  }
  return true;
}

// Asks before writing into a folder that already has entries; a folder that is empty or cannot be
// listed is used without asking. The question lists the entries, relative to the root, that this
// build would overwrite, covering the estimated number of disks plus one, and the first
// publication's external image folder. Returns true only on Yes.
bool TSetupBuilder::AskReplace(const std::string& folder, const std::vector<TSource>& sources, const TPlan& plan,
                               int disks) {
  std::vector<TDirEntry> entries;
  try {
    entries = ListDirectory(folder);
  } catch (const Exception&) {
    return true;  // a folder that does not exist yet is empty
  }
  if (entries.size() <= 2) return true;  // "." and ".."
  std::vector<std::string> names;
  auto check = [&](const std::string& rel) {
    if (PathExists(plan.root + rel)) names.push_back(rel);
  };
  // The work folder relative to the root: empty for a single folder, the first disk folder name
  // otherwise.
  std::string work_rel = plan.work.substr(plan.root.size());
  if (IncludeSetup) check(work_rel + kSetupProgramFile);
  check(work_rel + (CompressViewer ? kViewerArchiveFile : kViewerProgramFile));
  if (!plan.splash.empty()) check(work_rel + kSplashFile);
  if (SeveralDisks) {
    check(work_rel + kSplitSetupListFile);
    check(work_rel + kSetupListFile);
    for (int disk = 1; disk <= std::max(disks, 1) + 1 && disk <= kSetupMaxDisks; ++disk) {
      std::string dir = SetupDiskFolderName(disk) + "/";
      check(dir + SetupPieceName(disk));
      for (const auto& s : sources) check(dir + changeExt(s.name, ".ico"));
    }
  } else {
    check(kSetupListFile);
  }
  for (const auto& s : sources) {
    check(work_rel + s.name);
    if (!SeveralDisks) check(changeExt(s.name, ".ico"));
  }
  // Build calls this only after OpenSources has succeeded on a non-empty list, so sources[0]
  // exists.
  const std::string& external = sources[0].settings.external;
  if (!external.empty() && DirectoryExists(plan.root + external)) names.push_back(external + "/");
  std::string text = loadResString(942) + folder + loadResString(943);
  if (names.empty()) {
    text += loadResString(948);
  } else {
    text += loadResString(949);
    for (const auto& n : names) text += kCR + "    " + n;
  }
  text += kCR + loadResString(950);
  return host_.MessageBox(text, TMsgKind::Confirmation, TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

// Returns true once cancelled; because cancel_ is only cleared by Cancelled and Build, every later
// check reports the cancel too.
bool TSetupBuilder::Progress(const std::string& text) {
  host_.SetProgressText(text);
  if (host_.ProcessMessagesAndCheckCancel()) cancel_ = true;
  return cancel_;
}

// BeforeWrite records the path before it is touched so Undo can put it back or remove it. When it
// refuses, nothing is written and the failure counts as a write failure with its reason.
bool TSetupBuilder::Track(const std::string& path, TCopyFailure& failure) {
  std::string reason;
  if (changes_.BeforeWrite(path, reason)) return true;
  failure = {true, path, reason};
  return false;
}

// Makes only the last folder level. A folder that exists is not recorded, so Undo never removes a
// folder this build did not make. Trailing slashes are dropped so the recorded path has one form,
// but "/" itself is kept.
bool TSetupBuilder::MakeDirTracked(const std::string& dir, std::string& reason) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  if (DirectoryExists(d)) return true;
  if (::mkdir(NativePath(d).c_str(), 0777) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  changes_.MadeFolder(d);
  return true;
}

// Track comes first so a destination that cannot be recorded is never overwritten.
bool TSetupBuilder::CopyTracked(const std::string& source, const std::string& dest, TCopyFailure& failure) {
  return Track(dest, failure) && copyFile(source, dest, &failure);
}

// Success is judged at Close, which reports a write error from any point in the file.
bool TSetupBuilder::WriteFileTracked(const std::string& dest, const std::string& bytes, TCopyFailure& failure) {
  if (!Track(dest, failure)) return false;
  TFileWriter out(dest);
  out.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (out.Close()) return true;
  failure = out.Failure();
  return false;
}

// Copies exactly source.size bytes from the open stream in kSetupBlockSize blocks, pumping
// messages every 128 blocks. A read that ends early is a read failure (writing false), which Build
// treats as a file left out, and a destination that was opened is deleted again.
bool TSetupBuilder::CopyStreamTracked(TSource& source, const std::string& dest, TCopyFailure& failure) {
  if (!Track(dest, failure)) return false;
  TFileWriter out(dest);
  source.stream->SetPosition(0);
  std::vector<uint8_t> buffer(kSetupBlockSize);
  int64_t left = source.size;
  bool read = true;
  for (int64_t blocks = 1; left > 0 && out.Ok() && !cancel_; ++blocks) {
    int64_t got = source.stream->Read(buffer.data(), std::min<int64_t>(left, kSetupBlockSize));
    if (got <= 0) {
      read = false;
      break;
    }
    out.Write(buffer.data(), got);
    left -= got;
    if (blocks % 128 == 0 && host_.ProcessMessagesAndCheckCancel()) cancel_ = true;
  }
  out.Close();
  if (read && out.Ok() && !cancel_) return true;
  if (!out.Ok()) failure = out.Failure();
  else failure = {false, source.path, "The file is shorter than when it was opened."};
  if (out.Opened()) DeleteFile(dest);
  return false;
}

// Undoes every recorded change, leaves the busy and progress state, then names the file that could
// not be written.
TSetupResult TSetupBuilder::WriteFailed(const TCopyFailure& failure) {
  UndoChanges();
  host_.SetBusy(false);
  host_.ShowProgress(false);
  writeFailedMessage(host_, failure);
  return TSetupResult::Failed;
}

void TSetupBuilder::UndoChanges() { changes_.Undo(); }

// Clears cancel_ after undoing so the next Build starts without a pending cancel; every cancel
// path in Build ends here.
void TSetupBuilder::Cancelled() {
  UndoChanges();
  cancel_ = false;
  host_.SetBusy(false);
  host_.ShowProgress(false);
  host_.MessageBox(loadResString(7), TMsgKind::Information, TMsgButtons::OK);
}

// Writes the split list into the first disk folder, then streams all publications back to back
// into one piece per disk folder. Before each block it checks that the block fits in what is left
// of the current disk; if not, it closes the piece and starts the next folder with nothing used.
// Returns Failed after its own message, WriteFailed with failure filled for Build to report,
// Cancelled, or Done with last_folder set to the folder of the final piece.
TSetupBuilder::TSplit TSetupBuilder::Split(std::vector<TSource>& sources, const std::string& disk1,
                                           const std::string& root, int64_t capacity, int64_t fixed_estimate,
                                           const std::string& list_bytes, std::string& last_folder,
                                           TCopyFailure& failure) {
  if (!WriteFileTracked(disk1 + kSplitSetupListFile, list_bytes, failure)) return TSplit::WriteFailed;
  // Bytes already on the first disk: the real sizes of its fixed files.
  int64_t used = 0;
  for (const char* name : {kSplitSetupListFile, kViewerArchiveFile, kViewerProgramFile, kSetupProgramFile, kSplashFile})
    used += std::max<int64_t>(FileSizeOf(disk1 + name), 0);
  // At least one block must fit beside the fixed files. The message quotes the larger of the
  // measured and estimated fixed size, plus the spare.
  if (used + kSetupBlockSize > capacity) {
    host_.MessageBox(loadResString(200) + std::to_string(std::max(used, fixed_estimate) + kSetupDiskSpare),
                     TMsgKind::Error, TMsgButtons::OK);
    return TSplit::Failed;
  }
  int disk = 1;
  std::string folder = disk1;
  std::string piece_path = folder + SetupPieceName(disk);
  if (!Track(piece_path, failure)) return TSplit::WriteFailed;
  auto piece = std::make_unique<TFileWriter>(piece_path);
  std::vector<uint8_t> buffer(kSetupBlockSize);
  int64_t blocks = 0;
  for (auto& src : sources) {
    if (Progress(loadResString(71) + src.name)) return TSplit::Cancelled;
    src.stream->SetPosition(0);
    int64_t left = src.size;
    for (;;) {
      if (used + kSetupBlockSize > capacity) {
        // A failed close leaves the inner loop; the Ok check and the final Close after the loops
        // report it.
        if (!piece->Close()) break;
        used = 0;
        // Reached only when the real sizes need more folders than the estimate Build accepted.
        if (++disk > kSetupMaxDisks) {
          host_.MessageBox(loadResString(951) + std::to_string(kSetupMaxDisks) + loadResString(952),
                           TMsgKind::Error, TMsgButtons::OK);
          return TSplit::Failed;
        }
        folder = root + SetupDiskFolderName(disk) + "/";
        std::string reason;
        if (!MakeDirTracked(folder, reason)) {
          host_.MessageBox(loadResString(953) + ShownPath(folder) + kCR + reason, TMsgKind::Error, TMsgButtons::OK);
          return TSplit::Failed;
        }
        piece_path = folder + SetupPieceName(disk);
        if (!Track(piece_path, failure)) return TSplit::WriteFailed;
        piece = std::make_unique<TFileWriter>(piece_path);
      }
      // The size read when the file was opened is what the list says:
      // never more, whatever the file does meanwhile.
      int64_t want = std::min<int64_t>(left, kSetupBlockSize);
      int64_t got = want > 0 ? src.stream->Read(buffer.data(), want) : 0;
      if (got < want) {
        host_.MessageBox(loadResString(905) + piece_path, TMsgKind::Error, TMsgButtons::OK);
        return TSplit::Failed;
      }
      used += got;
      left -= got;
      // On a write error the inner loop ends, the Ok check stops the outer loop and the final
      // Close reports the failure.
      if (!piece->Write(buffer.data(), got)) break;
      if (++blocks % 128 == 0 && Progress(loadResString(71) + src.name)) return TSplit::Cancelled;
      // A block shorter than kSetupBlockSize is the last of this source, so the next source
      // continues in the same piece right after it.
      if (got < kSetupBlockSize) break;
    }
    if (!piece->Ok()) break;
  }
  if (!piece->Close()) {
    failure = piece->Failure();
    return TSplit::WriteFailed;
  }
  last_folder = folder;
  return TSplit::Done;
}

// Returns Stopped when nothing was written or everything was undone, Cancelled or Failed after
// undoing, DoneWithErrors when files were left out, and Done otherwise.
TSetupResult TSetupBuilder::Build() {
  cancel_ = false;
  error_ = false;

  if (Publications.empty()) {
    host_.MessageBox(loadResString(162), TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  // Every source is opened, checked and measured before anything is written.
  std::vector<TSource> sources;
  // All sources stay open through the checks, and nothing is written if any check fails.
  if (!OpenSources(sources) || !RefuseNameClashes(sources)) return TSetupResult::Stopped;
  // Copied once: the list header and the external, splash and required-field checks all come from
  // the first publication.
  const TSetupPubSettings first = sources[0].settings;
  const std::string& first_name = sources[0].name;
  // External images go into a folder beside the publication, which only a
  // single folder can hold; the installer copies that folder too, so it is
  // offered like for any other publication.
  if (!first.external.empty() && SeveralDisks) {
    host_.MessageBox(loadResString(203) + first_name + loadResString(224), TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  // Shown as a warning, yet missing header fields stop the build here, unlike in
  // CheckPublications.
  if (first.icon.empty() || first.group.empty() || first.speech.empty() || first.title.empty()) {
    host_.MessageBox(loadResString(203) + first_name + loadResString(205), TMsgKind::Warning, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  // The disk size only matters for several disks: a single folder takes
  // programs of any size.
  int64_t capacity = 0;
  if (SeveralDisks && !CheckDiskSize(capacity)) return TSetupResult::Stopped;
  TSizes sizes = ComputeSize();
  // ComputeSize stores a count above the limit as kSetupMaxDisks + 1.
  if (SeveralDisks && sizes.disks > kSetupMaxDisks) {
    host_.MessageBox(loadResString(951) + std::to_string(kSetupMaxDisks) + loadResString(952), TMsgKind::Error,
                     TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  std::string chosen;
  // ChooseFolder is a callback; if it is unset, declined or returns an empty path, the build ends
  // with nothing written.
  if (!ChooseFolder || !ChooseFolder(chosen) || chosen.empty()) return TSetupResult::Stopped;

  TPlan plan;
  plan.root = WithSlash(NativePath(chosen));
  int64_t total = sizes.total;
  // A splash path that does not exist is skipped without a message.
  if (!first.splash.empty() && FileExists(first.splash)) {
    // Named by a path on this machine: only a file that is a bitmap is
    // taken into the setup folder.
    if (IsBitmapFile(first.splash)) {
      plan.splash = first.splash;
      total += FileSizeOf(first.splash);
    } else {
      host_.MessageBox(loadResString(919) + ShownPath(first.splash), TMsgKind::Warning, TMsgButtons::OK);
      error_ = true;
    }
  }
  plan.work = SeveralDisks ? plan.root + SetupDiskFolderName(1) + "/" : plan.root;
  // capacity stays 0 for a single folder, so only several disks can split.
  plan.split = SeveralDisks && total > capacity;

  if (!RefuseSameFiles(sources, plan)) return TSetupResult::Stopped;
  // The first disk folder must not exist yet; MakeDirTracked below then makes and records it.
  if (SeveralDisks && PathExists(plan.root + SetupDiskFolderName(1))) {
    host_.MessageBox(loadResString(198), TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  if (!AskReplace(plan.root, sources, plan, sizes.disks)) return TSetupResult::Stopped;
  // Folders made for the setup count as made by this build.
  std::vector<std::string> missing;
  // Collects absent ancestors outermost first: for root "/a/b/c/" where only "/a" exists, missing
  // becomes "/a/b", "/a/b/c".
  for (std::string d = plan.root; d.size() > 1 && !PathExists(d); d = ExtractFileDir(d.substr(0, d.size() - 1)) + "/")
    missing.insert(missing.begin(), d.substr(0, d.size() - 1));
  if (!missing.empty() && !ForceDirectories(plan.root)) {
    host_.MessageBox(loadResString(953) + ShownPath(plan.root) + kCR + std::strerror(errno), TMsgKind::Error,
                     TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  // Recorded only after ForceDirectories succeeds, so Undo removes just the folders this build
  // made.
  for (const auto& d : missing) changes_.MadeFolder(d);
  std::string reason;
  if (SeveralDisks && !MakeDirTracked(plan.work, reason)) {
    UndoChanges();
    host_.MessageBox(loadResString(198), TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }
  // A negative result means the free space is unknown and the check is skipped; otherwise the
  // total, splash included, must fit.
  int64_t free = DiskFree(plan.work);
  if (free >= 0 && free < total) {
    UndoChanges();
    host_.MessageBox(loadResString(8) + formatThousands(free) + loadResString(9) + kCR + loadResString(10) +
                         formatThousands(total) + loadResString(11) + kCR + loadResString(12),
                     TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::Stopped;
  }

  host_.SetBusy(true);
  host_.ShowProgress(true);
  auto cancelled = [this] {
    Cancelled();
    return TSetupResult::Cancelled;
  };
  // A file that cannot be written ends the build: the folder would be of no
  // use. One that cannot be read is named and left out, and the build goes
  // on.
  TCopyFailure failure;

  // The installer and the viewer, each from a copy without debug
  // information (the build's own files are only read).
  if (IncludeSetup) {
    if (Progress(loadResString(71) + ExtractFileName(InstallerSource) + " to " + kSetupProgramFile))
      return cancelled();
    std::string dest = plan.work + kSetupProgramFile;
    TProgramCopy installer(InstallerSource);
    // A failure while making the program copy ends the build; an empty Path with no write failure
    // means the program is named as not found and left out.
    if (installer.Failure().writing) return WriteFailed(installer.Failure());
    if (!installer.Path().empty() && CopyTracked(installer.Path(), dest, failure)) {
      MakeExecutable(dest);
    } else if (!installer.Path().empty() && failure.writing) {
      return WriteFailed(failure);
    } else {
      fileNotFoundMessage(host_, InstallerSource);
      error_ = true;
    }
  }
  if (CompressViewer) {
    if (Progress(loadResString(197) + ExtractFileName(ViewerSource) + " to " + kViewerProgramFile)) return cancelled();
    if (!Track(plan.work + kViewerArchiveFile, failure)) return WriteFailed(failure);
    // A large program takes a while to compress: the window stays live and
    // Cancel stops the coder (a percentage of -1 tells it to stop).
    int last_percent = -1;
    // The previous handler is put back after compressing, also when compressToDat throws.
    TShowProgressEvent saved = archiver_.OnShowProgress;
    archiver_.OnShowProgress = [this, &last_percent](int32_t& percent) {
      // A repeated percentage is ignored, so messages are pumped only when it changes.
      if (percent == last_percent) return;
      last_percent = percent;
      if (host_.ProcessMessagesAndCheckCancel()) cancel_ = true;
      if (cancel_) percent = -1;
    };
    bool ok = false;
    try {
      TProgramCopy viewer(ViewerSource);
      // The write failure is kept, not returned, so the handler is restored before the check below
      // ends the build.
      if (viewer.Failure().writing) failure = viewer.Failure();
      ok = !viewer.Path().empty() && compressToDat(archiver_, viewer.Folder(), ExtractFileName(viewer.Path()),
                                                   plan.work + kViewerProgramFile, &failure);
    } catch (const Exception&) {
      ok = false;
    }
    archiver_.OnShowProgress = saved;
    // Cancel wins over any other outcome of the compression.
    if (cancel_) return cancelled();
    if (!ok && failure.writing) return WriteFailed(failure);
    if (!ok) {
      fileNotFoundMessage(host_, ViewerSource);
      error_ = true;
    }
  } else {
    if (Progress(loadResString(71) + ExtractFileName(ViewerSource) + " to " + kViewerProgramFile)) return cancelled();
    std::string dest = plan.work + kViewerProgramFile;
    TProgramCopy viewer(ViewerSource);
    if (viewer.Failure().writing) return WriteFailed(viewer.Failure());
    if (!viewer.Path().empty() && CopyTracked(viewer.Path(), dest, failure)) {
      MakeExecutable(dest);
    } else if (!viewer.Path().empty() && failure.writing) {
      return WriteFailed(failure);
    } else {
      fileNotFoundMessage(host_, ViewerSource);
      error_ = true;
    }
  }
  if (!plan.splash.empty()) {
    if (Progress(loadResString(71) + ShownPath(plan.splash) + " to " + kSplashFile)) return cancelled();
    // A splash that cannot be read is left out with error_ set; only a write failure ends the
    // build.
    if (!CopyTracked(plan.splash, plan.work + kSplashFile, failure)) {
      if (failure.writing) return WriteFailed(failure);
      error_ = true;
    }
  }

  // The publications and the line list.
  std::vector<TSetupListEntry> entries;
  // An empty title makes setupLineList name the entry by its index.
  for (const auto& s : sources) entries.push_back({s.name, s.size, s.settings.title});
  const std::string list = setupLineList(first, entries);
  // Icons go where the last piece ended up, or into the work folder when nothing is split.
  std::string last_folder = plan.work;
  if (plan.split) {
    switch (Split(sources, plan.work, plan.root, capacity, sizes.fixed, list, last_folder, failure)) {
      case TSplit::Done: break;
      case TSplit::Cancelled: return cancelled();
      case TSplit::WriteFailed: return WriteFailed(failure);
      // Split has already shown its message; only the undo and the window state remain.
      case TSplit::Failed:
        UndoChanges();
        host_.SetBusy(false);
        host_.ShowProgress(false);
        return TSetupResult::Stopped;
    }
  } else {
    if (!WriteFileTracked(plan.work + kSetupListFile, list, failure)) return WriteFailed(failure);
    for (auto& s : sources) {
      if (Progress(loadResString(71) + s.name)) return cancelled();
      // A cancel inside the copy also returns false, so it is checked before the failure kind.
      if (!CopyStreamTracked(s, plan.work + s.name, failure)) {
        if (cancel_) return cancelled();
        if (failure.writing) return WriteFailed(failure);
        error_ = true;
      }
    }
  }

  // External images of the first publication.
  if (!first.external.empty()) {
    // changes_ is passed so the image files and folders written here are undone with the rest.
    TCopyImagesResult r = copyImagesPub(archiver_, host_, sources[0].path, plan.work, first.external, &changes_);
    if (r != TCopyImagesResult::Done) {
      if (r == TCopyImagesResult::Failed) {
        // copyImagesPub has named the file that could not be written.
        UndoChanges();
        host_.SetBusy(false);
        host_.ShowProgress(false);
        return TSetupResult::Failed;
      }
      // Any result other than Done or Failed is taken as a cancel.
      return cancelled();
    }
  }

  // Icons, beside the publications (the last disk of a split set). The
  // publication names its icon by a path on this machine: only a file that
  // is an icon is taken, and the progress names the file copied.
  for (const auto& s : sources) {
    // An icon path that does not exist is skipped without a message.
    if (s.settings.iconfile.empty() || !FileExists(s.settings.iconfile)) continue;
    if (!IsIconFile(s.settings.iconfile)) {
      host_.MessageBox(ShownPath(s.settings.iconfile) + loadResString(207), TMsgKind::Warning, TMsgButtons::OK);
      error_ = true;
      continue;
    }
    const std::string icon = changeExt(s.name, ".ico");
    if (Progress(loadResString(71) + ShownPath(s.settings.iconfile) + " to " + icon)) return cancelled();
    if (!CopyTracked(s.settings.iconfile, last_folder + icon, failure)) {
      if (failure.writing) return WriteFailed(failure);
      error_ = true;
    }
  }

  // The build is done: what it replaced is gone for good.
  changes_.Keep();
  host_.ShowProgress(false);
  host_.SetBusy(false);
  // error_ is set by any file left out, including a splash that was not a bitmap.
  if (error_) {
    host_.MessageBox(loadResString(6), TMsgKind::Error, TMsgButtons::OK);
    return TSetupResult::DoneWithErrors;
  }
  host_.MessageBox(loadResString(5), TMsgKind::Information, TMsgButtons::OK);
  return TSetupResult::Done;
}
