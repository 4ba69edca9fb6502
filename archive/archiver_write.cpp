// Writing archives: one member, a stream appended to an archive file, a list
// of files into a new archive, and rebuilding an existing archive through a
// temporary archive that replaces it in one rename.
//
// A write that fails or is cancelled leaves the archive file exactly as it
// was before: an append is cut back to the old length (a new file is
// removed), and a rebuild only ever touches the temporary archive until the
// final rename.
#include <cstring>
#include <memory>

#include "archive/archiver.h"
#include "archive/coder_run.h"
#include "archive/member_walk.h"
#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

// Used once every member is written, when the total size and a custom handler's id are known. The
// old position is restored only if it lay past the header; otherwise the stream stays just after
// the header.
void WriteHeaderAt(TStream& dest, int64_t at, const TCompressHeader& h) {
  uint8_t raw[kArchiveHeaderSize];
  h.Encode(raw);
  int64_t end = dest.Position();
  dest.SetPosition(at);
  dest.WriteBuffer(raw, kArchiveHeaderSize);
  if (end > at + kArchiveHeaderSize) dest.SetPosition(end);
}

// Reads and checks the 21-byte header of an existing archive.
TCompressHeader ReadExistingHeader(TStream& s) {
  // Fewer than 21 bytes left is refused, not read short.
  if (s.Size() - s.Position() < kArchiveHeaderSize) throw EInvalidHeader();
  uint8_t raw[kArchiveHeaderSize];
  s.ReadBuffer(raw, kArchiveHeaderSize);
  TCompressHeader h;
  h.Decode(raw);
  if (std::memcmp(h.Magic, kArchiveMagic, 5) != 0) throw EInvalidHeader();
  if (h.ArchiveType != kArchiveTypeMulti) throw EInvalidHeaderArchiveType();
  return h;
}

// Whether path begins with prefix, ignoring case and taking "\" and "/" as
// the same separator.
bool HasPathPrefix(const std::string& path, const std::string& prefix) {
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = path[i], b = prefix[i];
    if (IsPathSeparator(a) && IsPathSeparator(b)) continue;
    if (CompareText(std::string(1, a), std::string(1, b)) != 0) return false;
  }
  return true;
}

// Member names use "\" between folders whatever form the file name had.
std::string BackslashSeparators(std::string s) {
  for (auto& c : s)
    if (c == '/') c = '\\';
  return s;
}

// Adds in unsigned 32-bit so the sum wraps instead of overflowing: 0x7FFFFFFF plus 1 gives
// -2147483648. Only the low 32 bits of b count.
int32_t AddWrapping(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

std::string TArchiver::StripDrive(const std::string& name) {
  // "c:\dir\a.txt" becomes "\dir\a.txt"; "c:" alone is kept.
  if (name.size() > 2 && name[1] == ':') return name.substr(2);
  return name;
}

int32_t TArchiver::CompressStream(TStream& dest, TStream& source, int32_t& checksum, std::string& id,
                                  TCompressMethod method) {
  checksum = 0;
  int32_t coded = 0;
  int64_t rest = source.Size() - source.Position();
  switch (method) {
    case cmNone:
      // For stored data the coded size is the number of bytes copied, the original size.
      if (rest > 0) coded = static_cast<int32_t>(dest.CopyFrom(source, rest));
      break;
    case cmRLE:
    case cmLZH:
    case cmLH5:
      // Scrambles the output when Key is non-zero, and throws ECompressionCancelled if the
      // progress handler sets -1.
      coded = RunCoder(dest, source, false, false, checksum, method, 0, rest);
      break;
    case cmCustom:
      // Without OnCompress nothing is written and the coded size stays 0. The handler may change
      // id, which the caller then puts in the archive header.
      if (OnCompress) OnCompress(dest, source, id, coded, checksum);
      break;
    default:
      break;
  }
  // Stored data leave checksum 0, so their stored sum is Key alone. Readers do not check it for
  // stored members. Wrapping example: a sum of 0xFFFFFFFF plus key 2 gives 1.
  checksum = static_cast<int32_t>(static_cast<uint32_t>(checksum) + static_cast<uint32_t>(Key));
  return coded;
}

void TArchiver::WriteMember(TStream& dest, TStream& source, TCompressMethod method, std::string& id,
                            TCompressFileHeader& header, const std::string& name) {
  int64_t original = source.Size() - source.Position();
  if (original > kMaxMemberSize) throw Exception("File too large for an archive member: " + name);
  if (name.size() > 0xFFFF) throw Exception("Member name too long: " + name.substr(0, 64) + "...");
  // A member without a name is none: readers take it for damage.
  if (name.empty()) throw Exception("Member name is empty");
  // The header is written first with these sizes, so the name and data land after it. It is
  // written again once the coded size is known.
  header.OriginalSize = static_cast<int32_t>(original);
  header.NameLength = static_cast<uint16_t>(name.size());
  int64_t start = dest.Position();
  uint8_t raw[kMemberHeaderSize];
  header.Encode(raw);
  dest.WriteBuffer(raw, kMemberHeaderSize);
  dest.WriteString(name);
  int32_t checksum = 0;
  header.CompressedSize = CompressStream(dest, source, checksum, id, method);
  header.Method = method;
  header.Checksum = checksum;
  // Matches TCompressHeader::New: any non-zero key marks the member locked.
  header.LockFlag = Key != 0 ? 2 : 0;
  int64_t end = dest.Position();
  header.Encode(raw);
  dest.SetPosition(start);
  dest.WriteBuffer(raw, kMemberHeaderSize);
  dest.SetPosition(end);
  // An empty member counts as 100 percent.
  ratio_ = header.OriginalSize <= 0 ? 100 : PercentOf(header.CompressedSize, header.OriginalSize);
}

void TArchiver::CompressStreamToArchive(const std::string& archive, TStream& source, TCompressMethod method,
                                        const std::string& member_name) {
  // A method above 4 takes the id "NON".
  std::string id = kMethodIds[method < 5 ? method : 0];
  bool existed = FileExists(archive);
  TFileStream f(archive, existed ? (fmOpenReadWrite | fmShareExclusive) : fmCreate);
  int64_t old_size = existed ? f.Size() : 0;
  TCompressHeader header;
  try {
    if (old_size > 0) {
      // The header of an existing archive is checked before anything is added.
      std::string old_id;
      // ReadArchiveHeader reads nothing when 20 or fewer bytes remain, so a file of 1 to 20 bytes
      // is refused by the size check below instead.
      ReadArchiveHeader(f, header, old_id);
      if (old_size < kArchiveHeaderSize) throw EInvalidHeader();
      f.Seek(0, SeekOrigin::End);
    } else {
      header = TCompressHeader::New(id, Key);
      uint8_t raw[kArchiveHeaderSize];
      header.Encode(raw);
      f.WriteBuffer(raw, kArchiveHeaderSize);
    }
  } catch (...) {
    if (!existed) DeleteFile(archive);
    throw;
  }
  try {
    TCompressFileHeader mh;
    // Added before WriteMember, because the source is consumed by it.
    header.TotalOriginalSize = AddWrapping(header.TotalOriginalSize, source.Size() - source.Position());
    WriteMember(f, source, method, id, mh, member_name);
    header.SetId(id);
    WriteHeaderAt(f, 0, header);
  } catch (...) {
    // Put the archive back as it was before this member.
    try {
      if (existed) {
        // Cutting back to the old length drops the partial member. Errors while cutting are
        // swallowed so that the original exception still propagates.
        f.SetSize(old_size);
      }
    } catch (...) {
    }
    if (!existed) DeleteFile(archive);
    // Rethrows the caught exception: a write error becomes EInsufficientDiskSpace, and anything
    // else passes unchanged.
    try {
      throw;
    } catch (const EWriteError&) {
      throw EInsufficientDiskSpace("Disk protected or full during compression");
    }
  }
}

void TArchiver::CompressFiles(const std::string& archive, TStringList& list, TCompressMethod method) {
  bool existed = FileExists(archive);
  std::string temp = ChangeFileExt(archive, ".$$$");
  std::string target = archive;
  if (existed) {
    {
      // Never rebuild something that is not an archive.
      TFileStream old(archive, fmOpenRead | fmShareDenyWrite);
      // An empty existing file is not checked and is rebuilt like an archive.
      if (old.Size() > 0) ReadExistingHeader(old);
    }
    target = temp;
    // Drops the temporary file from the list so it is not packed into itself. The loop runs
    // backwards so that deletions do not skip entries.
    for (int i = list.Count() - 1; i >= 0; --i)
      if (CompareText(list[i], temp) == 0) list.Delete(i);
  }
  try {
    TFileStream t(target, fmCreate);
    CompressFilesToStream(t, list, method);
  } catch (const EWriteError&) {
    DeleteFile(target);
    throw EInsufficientDiskSpace("Disk protected or full during compression");
  } catch (...) {
    DeleteFile(target);
    throw;
  }
  if (!existed) return;
  try {
    // The old archive's members not replaced follow the new ones. list now holds stored names,
    // which is what they are matched against.
    CopyUnreplacedMembers(temp, archive, list);
  } catch (const EWriteError&) {
    DeleteFile(temp);
    throw EInsufficientDiskSpace("Disk full or write error during compression");
  } catch (...) {
    DeleteFile(temp);
    throw;
  }
  ReplaceArchiveFile(archive, temp);
}

void TArchiver::CompressFilesToStream(TStream& dest, TStringList& list, TCompressMethod method) {
  std::string id = kMethodIds[method < 5 ? method : 0];
  // The header goes at the current position, so the archive may start inside dest. WriteHeaderAt
  // later returns to this offset.
  int64_t start = dest.Position();
  TCompressHeader header = TCompressHeader::New(id, Key);
  uint8_t raw[kArchiveHeaderSize];
  header.Encode(raw);
  dest.WriteBuffer(raw, kArchiveHeaderSize);
  // i advances only when a member is written; a deleted entry brings the next one to index i.
  for (int i = 0; i < list.Count();) {
    std::string full = list[i];
    std::string stored = full;
    const std::string& tp = target_path_;
    // With target path "c:\pub\", the file "c:\pub\img\a.gif" is stored as "img\a.gif".
    if (!tp.empty() && HasPathPrefix(stored, tp)) stored = stored.substr(tp.size(), 9999);
    if (OnCheckFile) {
      OnCheckFile(stored, cpCompress);
      // An emptied name drops the file. "*" drops it and stops, leaving the later entries in list
      // as given.
      if (stored.empty() || stored == "*") {
        list.Delete(i);
        if (stored == "*") break;
        continue;
      }
    }
    stored = BackslashSeparators(StripDrive(stored));
    std::unique_ptr<TFileStream> file;
    try {
      file = std::make_unique<TFileStream>(full, fmOpenRead | fmShareDenyNone);
    } catch (const EFOpenError&) {
      if (ExceptionOnFileError) throw;
      list.Delete(i);
      continue;
    }
    // Checked after the file opens; i counts the members already written, so with MaxMembers 2 the
    // third file is refused.
    if (i >= MaxMembers) throw ETooManyMembers(MaxMembers);
    list.SetString(i, stored);
    TCompressFileHeader mh;
    mh.DateTime = FileGetDate(file->Handle());
    mh.Attributes = static_cast<uint16_t>(FileGetAttrFd(file->Handle()) & 0xFFFF);
    header.TotalOriginalSize = AddWrapping(header.TotalOriginalSize, file->Size());
    WriteMember(dest, *file, method, id, mh, stored);
    ++i;
  }
  header.SetId(id);
  WriteHeaderAt(dest, start, header);
}

void TArchiver::CopyUnreplacedMembers(const std::string& new_archive, const std::string& old_archive,
                                      TStringList& names) {
  TFileStream old(old_archive, fmOpenRead | fmShareExclusive);
  bool existed = FileExists(new_archive);
  TFileStream nw(new_archive, existed ? (fmOpenReadWrite | fmShareExclusive) : fmCreate);
  // 46 bytes or fewer hold no complete member, since a name needs at least one byte. The new
  // archive is then left as it is.
  if (old.Size() <= kArchiveHeaderSize + kMemberHeaderSize) return;
  TCompressHeader old_header = ReadExistingHeader(old);
  TCompressHeader header;
  int64_t header_at = 0;
  // An empty new archive gets a copy of the old header with its total reset. Otherwise its own
  // header is read and members are appended at its end.
  if (nw.Size() < kArchiveHeaderSize + 1) {
    header = old_header;
    header.TotalOriginalSize = 0;
    header_at = nw.Position();
    uint8_t raw[kArchiveHeaderSize];
    header.Encode(raw);
    nw.WriteBuffer(raw, kArchiveHeaderSize);
  } else {
    header = ReadExistingHeader(nw);
    nw.Seek(0, SeekOrigin::End);
  }
  TMemberWalk walk(*this, old, old_header);
  // The count starts at the members already written, so the limit covers both parts.
  int members = names.Count();  // the new archive's
  while (walk.Next()) {
    if (names.IndexOf(walk.Name()) >= 0) continue;
    if (++members > MaxMembers) throw ETooManyMembers(MaxMembers);
    uint8_t raw[kMemberHeaderSize];
    walk.Header().Encode(raw);
    nw.WriteBuffer(raw, kMemberHeaderSize);
    nw.WriteString(walk.Name());
    // The coded bytes are copied unchanged, so the method, checksum and lock flag in the copied
    // header stay valid.
    walk.CopyCoded(nw);
    header.TotalOriginalSize = AddWrapping(header.TotalOriginalSize, walk.Header().OriginalSize);
  }
  WriteHeaderAt(nw, header_at, header);
}

void TArchiver::ReplaceArchiveFile(const std::string& archive, const std::string& temp_file) {
  // One rename replaces the old archive; it is never deleted first, so a
  // failure leaves it in place.
  if (!RenameFile(temp_file, archive)) {
    DeleteFile(temp_file);
    RaiseLastOSError("Cannot replace " + archive);
  }
}
