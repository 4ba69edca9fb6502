/*
 * Turns names from an opened publication into archive members or files, keeping every file it
 * gives out inside the archive's folder (root_) or the private folder. Open scans the archive once
 * and indexes each entry's name, header offset and original size by lower-cased name, and
 * MemberSize, ExpandMember and MemberFile serve reads from that index. Resolve and ResolveFrom try
 * the member lookup first, then FileUnderRootFrom and FileUnderRoot, which canonicalise a path and
 * keep it only below root_. Paths of root files handed out are remembered in resolved_files_ so
 * that they later resolve to themselves. ReadContents must follow Open, because Open empties
 * Lookup.
 */
#include "viewer/publication/untrusted_publication.h"

#include <sys/stat.h>

#include <memory>

#include "archive/archive_errors.h"
#include "archive/archiver.h"
#include "archive/member_walk.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "platform/core/web_address.h"
#include "platform/core/windows1252.h"
#include "viewer/utils/viewer_utils.h"

namespace {

// stat follows symlinks, so a link that ends at a regular file counts as one; callers check
// containment on the canonical path separately.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void TUntrustedPublication::Open(const std::string& archive_path) {
  std::string archive = RealPath(NativePath(archive_path));
  if (archive.empty() || !IsRegularFile(archive)) throw EInOutError("Cannot open file " + archive_path, 2);
  TArchiver archiver;
  archiver.Key = kSystemKey;
  TStringList listing(true);
  // The walk refuses an archive of more members than it lists.
  archiver.ScanArchiveFile(archive, listing);
  // Entries are gathered in locals and moved into the object only after ScanArchiveFile has
  // returned, so a scan that raises leaves the publication open before untouched.
  std::vector<TEntry> entries;
  std::unordered_map<std::string, std::vector<size_t>> by_name;
  entries.reserve(static_cast<size_t>(listing.Count()));
  for (int i = 0; i < listing.Count(); ++i) {
    auto* info = static_cast<TCompressedFileInfo*>(listing.Objects(i));
    entries.push_back({listing[i], info->HeaderOffset, info->OriginalSize});
    // Names that differ only in case, or repeat, share one key in archive order: "A.HTM" and
    // "a.htm" both go under "a.htm", and MemberSize and ExpandMember take both.
    by_name[LowerCase(listing[i])].push_back(entries.size() - 1);
  }
  archive_ = archive;
  // An archive directly in "/" gives rfind 0 and an empty substring, hence the fallback: "/x.pub"
  // has root "/".
  root_ = archive.substr(0, archive.rfind('/'));
  if (root_.empty()) root_ = "/";
  entries_ = std::move(entries);
  by_name_ = std::move(by_name);
  resolved_files_.clear();
  member_files_.clear();
  // The lookup stays empty until ReadContents fills its member list and BaseDir.
  Lookup = TMemberLookup();
}

std::vector<std::string> TUntrustedPublication::Listing() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const TEntry& e : entries_) out.push_back(e.Name);
  return out;
}

int64_t TUntrustedPublication::MemberSize(const std::string& member) const {
  auto it = by_name_.find(LowerCase(member));
  if (it == by_name_.end() || archive_.empty()) return -1;
  int64_t total = 0;
  // A negative stated size counts as 0, so the sum never drops below 0 and -1 keeps meaning "no
  // such member".
  for (size_t i : it->second) total += std::max<int64_t>(entries_[i].OriginalSize, 0);
  return total;
}

bool TUntrustedPublication::ExpandMember(const std::string& member, TMemoryStream& dest) const {
  StopIfQuitRequested();
  const int64_t size = MemberSize(member);
  if (size < 0) return false;
  auto it = by_name_.find(LowerCase(member));
  // The cap is checked on the stated sizes before anything is expanded: with a 64 MiB cap, 60 MiB
  // already in dest and a 5 MiB member, this raises without reading. it is valid here because size
  // >= 0 means the name was found.
  if (dest.Size() + size > MemoryCap)
    throw EPublicationLimit("The file " + member + " is larger than the viewer reads (" +
                            std::to_string(MemoryCap) + " bytes)");
  TArchiver archiver;
  archiver.Key = kSystemKey;
  // A long expansion stops when the program is asked to end (the coder
  // looks between blocks of its input).
  archiver.OnShowProgress = [](int32_t& percent) {
    // Setting percent to -1 tells the coder to stop between blocks.
    if (QuitRequested()) percent = -1;
  };
  TFileStream f(archive_, fmOpenRead | fmShareDenyWrite);
  // Appended after whatever dest already holds, matching the size check above.
  dest.Seek(0, SeekOrigin::End);
  TMemberWalk walk(archiver, f);
  for (size_t i : it->second) {
    if (!walk.MemberAt(entries_[i].HeaderOffset)) return false;
    try {
      walk.Expand(dest);
    } catch (const EInvalidKey&) {
      // The viewer expands with the key every publication is locked with:
      // a member that does not match its checksum with it is damaged.
      throw ETruncatedArchive("the file " + member + " does not expand to the bytes it was stored with");
    } catch (const Exception&) {
      // When the failure came from a stop request, this raises EQuitRequested in place of the
      // archive's error; otherwise the original error is rethrown.
      StopIfQuitRequested();  // a stopped coder leaves a short member
      throw;
    }
  }
  StopIfQuitRequested();
  return true;
}

std::string TUntrustedPublication::ExpandMemberToFile(const std::string& member) {
  TMemoryStream bytes;
  if (!ExpandMember(member, bytes)) return "";
  return private_.NewFile(member, bytes.ToString());
}

std::string TUntrustedPublication::MemberFile(const std::string& member) {
  auto it = member_files_.find(member);
  // A cached file is reused only while FileInPrivateFolder still finds it as a regular file in the
  // private folder; otherwise the member is expanded again into a new subfolder.
  if (it != member_files_.end() && !FileInPrivateFolder(it->second).empty()) return it->second;
  std::string file = ExpandMemberToFile(member);
  if (!file.empty()) member_files_[member] = file;
  return file;
}

TProgramCheck TUntrustedPublication::Program(const std::string& name, const std::string& dir) const {
  std::string file = FileUnderRootFrom(name, dir);
  // Falls back to the bare file name looked up from the root.
  if (file.empty()) file = FileUnderRoot(ExtractFileName(name));
  return file.empty() ? TProgramCheck{} : CheckProgram(file, root_);
}

std::string TUntrustedPublication::FileUnderRoot(const std::string& name) const {
  if (root_.empty()) return "";
  std::string n = name;
  ReplaceChar(n, '\\', '/');
  // Refuses a name from "/" (or "\"), any ":" (drive letters and schemes) and embedded NULs;
  // "pics\a.gif" becomes "pics/a.gif" and goes on.
  if (n.empty() || n[0] == '/' || n.find(':') != std::string::npos || n.find('\0') != std::string::npos)
    return "";
  // Read as a link is: "." the folder itself, ".." its parent; a name
  // that climbs above the root names no file here. The file system's names
  // are UTF-8.
  if (ClimbsAboveTop(n)) return "";
  std::string below = JoinLinkPath("", NameBytesToUtf8(n));
  if (below.empty()) return "";
  ReplaceChar(below, '\\', '/');
  // RealPath follows symlinks, and the IsBelow check after it refuses a link inside the root that
  // points outside it.
  std::string path = RealPath(NativePath(root_ + "/" + below));
  if (path.empty() || !IsBelow(path, root_) || !IsRegularFile(path)) return "";
  return path;
}

std::string TUntrustedPublication::FileInRootFolder(const std::string& folder,
                                                    const std::string& file_name) const {
  // Both parts must be a single name component, so neither can add a folder level or climb.
  if (folder.empty() || file_name.empty() || file_name == "." || file_name == ".." ||
      file_name.find_first_of("\\/:") != std::string::npos || folder.find_first_of("\\/:") != std::string::npos ||
      folder == "." || folder == "..")
    return "";
  std::string path = FileUnderRoot(folder + "/" + file_name);
  std::string dir = RealPath(NativePath(root_ + "/" + folder));
  // The file must also lie below the canonical folder itself, not just somewhere under the root.
  if (path.empty() || dir.empty() || !IsBelow(path, dir)) return "";
  resolved_files_.insert(path);  // asked for by this name again, it stands for itself
  return path;
}

std::string TUntrustedPublication::FileInPrivateFolder(const std::string& path) const {
  // Only absolute paths; a relative one would depend on the current directory.
  if (path.empty() || path[0] != '/') return "";
  std::string canonical = RealPath(path);
  return !canonical.empty() && private_.Holds(canonical) && IsRegularFile(canonical) ? canonical : "";
}

TUntrustedPublication::THelp TUntrustedPublication::Help(const std::string& home) const {
  THelp help;
  const std::string page = extraeNombre(home);
  const size_t dot = page.find('.');
  // The home page's name up to its first dot plus "hlp": "index.htm" gives "index.hlp".
  if (dot != std::string::npos) help.File = FileUnderRoot(page.substr(0, dot + 1) + "hlp");
  // The first match in member-list order wins, whatever folder it is in.
  for (const std::string& m : Lookup.Members()) {
    const std::string name = ExtractFileName(m);
    if (name == "help.htm" || name == "help.html") {
      help.Page = m;
      break;
    }
  }
  return help;
}

std::string TUntrustedPublication::DirectoryOf(const std::string& base) const {
  std::string dir;
  if (!base.empty() && base[0] == '/') {
    // A file under the root: its folder below the root.
    if (root_.empty() || !IsBelow(base, root_)) return "";
    dir = PathBelow(base, root_);
    ReplaceChar(dir, '/', '\\');
  } else if (Lookup.Holds(base)) {
    dir = base;
    const std::string& prefix = Lookup.BaseDir;
    // BaseDir is stripped without regard to case: with BaseDir "\pub\", member "\PUB\a\b.htm"
    // becomes "a\b.htm", and the result below is "a\".
    if (!prefix.empty() && LowerCase(dir.substr(0, prefix.size())) == LowerCase(prefix))
      dir.erase(0, prefix.size());
    else if (!dir.empty() && dir[0] == '\\')
      dir.erase(0, 1);
  } else {
    return "";
  }
  size_t last = dir.rfind('\\');
  // A name without a backslash lies at the top, so its directory is "".
  return last == std::string::npos ? "" : dir.substr(0, last + 1);
}

TUntrustedPublication::TResolved TUntrustedPublication::Resolve(const std::string& name,
                                                                const std::string& base) const {
  TResolved r;
  if (name.empty()) return r;
  // A name resolved before stands for itself.
  if (Lookup.Holds(name)) {
    r.Kind = TResolved::Member;
    r.Name = name;
    return r;
  }
  if (name[0] == '/') {
    // Absolute paths are only those this object gave out: files it wrote
    // into the private folder and files under the root it resolved.
    std::string file = FileInPrivateFolder(name);
    if (file.empty() && resolved_files_.count(name) != 0) {
      std::string canonical = RealPath(name);
      // A remembered path is taken only if it still canonicalises to itself below the root, so one
      // that has since become a symlink or been removed is refused.
      if (canonical == name && IsBelow(canonical, root_) && IsRegularFile(canonical)) file = canonical;
    }
    if (!file.empty()) {
      r.Kind = TResolved::File;
      r.Name = file;
    }
    return r;
  }
  return ResolveFrom(name, DirectoryOf(base));
}

TUntrustedPublication::TResolved TUntrustedPublication::ResolveFrom(const std::string& name,
                                                                    const std::string& dir) const {
  TResolved r;
  if (name.empty()) return r;
  // The member lookup gets the name unchanged; only the file fallback below is normalised.
  std::string member = Lookup.Find(name, dir, "");
  if (!member.empty()) {
    r.Kind = TResolved::Member;
    r.Name = member;
    return r;
  }
  std::string n = normalizeLinkName(name, false);
  size_t hash = n.find('#');
  // The fragment is dropped for the file lookup: "page.htm#top" looks for "page.htm".
  if (hash != std::string::npos) n.resize(hash);
  std::string file = FileUnderRootFrom(n, dir);
  if (!file.empty()) {
    r.Kind = TResolved::File;
    r.Name = file;
    resolved_files_.insert(file);
  }
  return r;
}

std::string TUntrustedPublication::FileUnderRootFrom(const std::string& name, const std::string& dir) const {
  // A name from the root is read from nowhere else (and refused).
  const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  // With dir "a\" and name "b.htm", "a\b.htm" is tried first.
  std::string file = dir.empty() || rooted ? "" : FileUnderRoot(dir + name);
  // A name that climbs out of its page's folder names that one place.
  if (file.empty() && (dir.empty() || !ClimbsUp(name))) file = FileUnderRoot(name);
  return file;
}

std::string TUntrustedPublication::FileOf(const TResolved& what) {
  switch (what.Kind) {
    case TResolved::Member: return MemberFile(what.Name);
    // A file under the root is returned as it is, already canonical from its resolution.
    case TResolved::File: return what.Name;
    case TResolved::None: break;
  }
  return "";
}

namespace {

bool IsMessageParameter(const std::string& name) {
  for (const char* kept : {"to", "cc", "bcc", "subject", "body", "in-reply-to"})
    if (name == kept) return true;
  return false;
}

}  // namespace

std::string TUntrustedPublication::AddressToOpen(const std::string& link) {
  if (!IsOpenableAddress(link)) return "";
  // Any other openable address passes through unchanged.
  if (LowerCase(link.substr(0, 7)) != "mailto:") return link;
  const size_t query = link.find('?');
  const size_t fragment = link.find('#');
  // A mail address has no fragment: one before the parameters goes with
  // whatever follows it.
  if (fragment != std::string::npos && (query == std::string::npos || fragment < query)) {
    const std::string address = link.substr(0, fragment);
    // "mailto:a@b#x?attach=y" keeps only "mailto:a@b".
    return IsOpenableAddress(address) ? address : "";
  }
  if (query == std::string::npos) return link;
  std::string out = link.substr(0, query);
  char separator = '?';
  // The bound <= size lets a trailing "&" produce one empty parameter, which is dropped; after the
  // last parameter, start is size + 1 and the loop ends.
  for (size_t start = query + 1; start <= link.size();) {
    size_t amp = link.find('&', start);
    if (amp == std::string::npos) amp = link.size();
    const std::string parameter = link.substr(start, amp - start);
    start = amp + 1;
    // The parameter's name with every escape decoded once.
    std::string name = parameter.substr(0, parameter.find('='));
    DecodePercentEscapes(name, TPercentRule::EachOnce);
    name = LowerCase(name);
    // "mailto:a@b?Subject=Hi&attach=x" gives "mailto:a@b?Subject=Hi", since only names listed in
    // IsMessageParameter survive.
    if (!IsMessageParameter(name)) continue;
    out += separator;
    separator = '&';
    // The whole parameter, name and value, is copied with ";", "?" and "#" escaped.
    for (char c : parameter) {
      if (c == ';') out += "%3B";
      else if (c == '?') out += "%3F";
      else if (c == '#') out += "%23";
      else out += c;
    }
  }
  // Nothing left but the scheme: no address.
  return IsOpenableAddress(out) ? out : "";
}

bool TUntrustedPublication::Read(const TResolved& what, TMemoryStream& dest) const {
  switch (what.Kind) {
    case TResolved::Member: return ExpandMember(what.Name, dest);
    case TResolved::File: {
      // As for members, the cap is checked before reading, against the file's current size plus
      // what dest already holds.
      if (FileSizeOf(what.Name) + dest.Size() > MemoryCap)
        throw EPublicationLimit("The file " + what.Name + " is larger than the viewer reads");
      TFileStream f(what.Name, fmOpenRead | fmShareDenyWrite);
      dest.Seek(0, SeekOrigin::End);
      dest.CopyFrom(f, 0);
      return true;
    }
    case TResolved::None: break;
  }
  return false;
}

TPublicationContents TUntrustedPublication::ReadContents() {
  TPublicationContents out = ReadPublicationContents(*this, OpeningBudget, FontFaces);
  // Makes the member list and BaseDir that Find and DirectoryOf use the ones read here.
  Lookup.SetMembers(out.Members);
  Lookup.BaseDir = out.Options.BaseDir;
  return out;
}
