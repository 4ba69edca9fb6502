// Reading archives: headers, listings, expanding members into streams and
// files, and the coder driver entry points shared with the writing side.
#include "archive/archiver.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "archive/coder_run.h"
#include "archive/extract_target.h"
#include "archive/member_walk.h"

#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

bool EndsWithSeparator(const std::string& s) { return !s.empty() && IsPathSeparator(s.back()); }

// Checks a member name before it becomes a file under TargetPath and returns
// it without a leading separator. Refused: empty names, a NUL, a ":" (a
// drive, or a name the other system could not store), empty components
// (doubled or trailing separators), "." and "..". A name may not climb out
// of the directory the program chose, whatever the archive says.
bool SafeRelativeName(const std::string& name, std::string& relative) {
  std::string n = name;
  if (!n.empty() && IsPathSeparator(n[0])) n.erase(0, 1);
  if (n.empty() || n.find('\0') != std::string::npos) return false;
  if (n.find(':') != std::string::npos) return false;
  size_t i = 0;
  while (i <= n.size()) {
    size_t j = i;
    while (j < n.size() && !IsPathSeparator(n[j])) ++j;
    std::string comp = n.substr(i, j - i);
    if (comp.empty() || comp == "." || comp == "..") return false;
    i = j + 1;
  }
  relative = n;
  return true;
}

// Whether path begins with the folder prefix (which ends in a separator),
// ignoring the case of ASCII letters and taking "\" and "/" alike.
bool UnderFolder(const std::string& path, const std::string& prefix) {
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = path[i], b = prefix[i];
    if (IsPathSeparator(a) && IsPathSeparator(b)) continue;
    if (LowerCase(std::string(1, a)) != LowerCase(std::string(1, b))) return false;
  }
  return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

void TArchiver::SetTargetPath(const std::string& path) {
  target_path_ = path;
  if (!target_path_.empty() && !EndsWithSeparator(target_path_)) target_path_ += '\\';
}

// ---- headers ----

void TArchiver::ReadArchiveHeader(TStream& stream, TCompressHeader& header, std::string& id) {
  if (stream.Size() - stream.Position() <= 20) {
    header = TCompressHeader::New(id, Key);
    return;
  }
  uint8_t raw[kArchiveHeaderSize];
  stream.ReadBuffer(raw, kArchiveHeaderSize);
  header.Decode(raw);
  if (std::memcmp(header.Magic, kArchiveMagic, 5) != 0) throw EInvalidHeader();
  if (header.ArchiveType != kArchiveTypeMulti) throw EInvalidHeaderArchiveType();
  id = header.Id();
  MethodFromID(id);
}

TCompressMethod TArchiver::MethodFromID(const std::string& id) {
  for (int i = 0; i < 5; ++i)
    if (id == kMethodIds[i]) return static_cast<TCompressMethod>(i);
  if (OnRecognize) {
    bool recognized = false;
    OnRecognize(id, recognized);
    if (recognized) return cmCustom;
  }
  throw EUnrecognizedCompressionMethod(id);
}

// ---- listing ----

void TArchiver::ScanArchiveStream(TStream& stream, TStringList& list) {
  if (stream.Size() - stream.Position() <= 45) return;
  TMemberWalk walk(*this, stream);
  while (walk.Next()) {
    const TCompressFileHeader& mh = walk.Header();
    auto* info = new TCompressedFileInfo;
    info->Date = mh.DateTime;
    info->Attributes = mh.Attributes;
    info->OriginalSize = mh.OriginalSize;
    info->CompressedSize = mh.CompressedSize;
    info->Method = mh.Method;
    info->Checksum = mh.Checksum;
    info->HeaderOffset = static_cast<int32_t>(walk.HeaderOffset());
    info->Locked = mh.LockFlag > 0;
    list.AddObject(walk.Name(), info);
  }
}

void TArchiver::ScanArchiveFile(const std::string& archive, TStringList& list) {
  TFileStream f(archive, fmOpenRead | fmShareExclusive);
  ScanArchiveStream(f, list);
}

// ---- expanding into streams ----

int32_t TArchiver::RunCoder(TStream& dest, TStream& source, bool scramble_input, bool expanding, int32_t& checksum,
                            uint8_t method, int64_t output_count, int64_t input_size) {
  CoderRun::Options o;
  o.expanding = expanding;
  o.scramble_input = expanding && scramble_input && Key != 0;
  o.scramble_output = !expanding && Key != 0;
  o.key = Key;
  o.input_size = input_size;
  o.budget = expanding ? CoderRun::kMaxInt : input_size;
  o.progress = OnShowProgress;
  CoderRun run(dest, source, o);
  switch (method) {
    case cmRLE: expanding ? RleDecode(run, output_count) : RleEncode(run); break;
    case cmLZH: expanding ? LzhDecode(run, output_count) : LzhEncode(run); break;
    case cmLH5: expanding ? Lh5Decode(run, output_count) : Lh5Encode(run); break;
    default: break;
  }
  if (!expanding && run.Cancelled()) throw ECompressionCancelled();
  run.Finish();
  checksum = static_cast<int32_t>(expanding ? run.OutputSum() : run.InputSum());
  return static_cast<int32_t>(run.WrittenCount());
}

void TArchiver::ExpandStream(TStream& dest, TStream& source, int32_t compressed_size, int32_t original_size,
                             int32_t checksum, uint8_t method, const std::string& archive_id, int32_t lock_flag) {
  if (method > cmLH5 || (method == cmCustom && !OnExpand))
    throw EUnrecognizedCompressionMethod(method == cmCustom ? archive_id : std::to_string(method));
  if (method != cmNone && lock_flag > 0 && Key == 0) throw EInvalidKey();
  if (method != cmCustom) {
    if (auto* memory = dynamic_cast<TMemoryStream*>(&dest)) {
      if (original_size > MemoryExpandLimit - memory->Position()) throw EMemberTooLarge(original_size, MemoryExpandLimit);
      // The member is expanded into memory of its own size at once, not
      // by doubling (which keeps up to twice the bytes while it copies).
      memory->Reserve(memory->Position() + original_size);
    }
  }
  int64_t data_start = source.Position();
  int32_t computed = 0;
  bool length_ok = true;
  try {
    switch (method) {
      case cmNone: {
        // Stored data are the plain bytes: both sizes agree and all of them
        // must be there.
        if (compressed_size != original_size) throw EBadChecksum();
        if (compressed_size > 0) {
          try {
            dest.CopyFrom(source, compressed_size);
          } catch (const EReadError&) {
            throw EBadChecksum();
          }
        }
        break;
      }
      case cmRLE:
      case cmLZH:
      case cmLH5: {
        int32_t produced = RunCoder(dest, source, lock_flag == 2, true, computed, method, original_size, compressed_size);
        length_ok = produced == original_size;
        break;
      }
      default:  // cmCustom, with its handler (checked above)
        OnExpand(dest, source, compressed_size, original_size, archive_id, computed);
        break;
    }
  } catch (const ELZHBadDecodeTable&) {
    if (lock_flag > 0) throw EInvalidKey();
    throw;
  }
  source.SetPosition(data_start + compressed_size);
  if (method == cmNone) return;
  uint32_t sum = static_cast<uint32_t>(computed);
  uint32_t stored = static_cast<uint32_t>(checksum);
  if (length_ok && sum == stored) return;
  if (lock_flag < 1) throw EBadChecksum();
  if (length_ok && sum + static_cast<uint32_t>(Key) == stored) return;
  throw EInvalidKey();
}

void TArchiver::ExpandStreamFromArchive(const std::string& archive, TStream& dest, const std::string& member) {
  TFileStream f(archive, fmOpenRead | fmShareExclusive);
  TMemberWalk walk(*this, f);
  while (walk.NextNamed(member)) walk.Expand(dest);
}

// ---- expanding to files ----

int64_t TArchiver::FreeSpaceFor(const std::string& target) {
  const int64_t kMax = CoderRun::kMaxInt;
  if (!CheckSpaceBeforeExpand) return kMax;
  int64_t free = DiskFree(ExtractFilePath(target));
  if (free < 0) return kMax;
  int64_t existing = FileSizeOf(target);
  if (existing > 0) free += existing;
  return free;
}

void TArchiver::ExpandArchiveStream(TStream& source, TStringList* list) {
  skipped_.clear();
  TMemberWalk walk(*this, source);
  // Names to expand, folded as CompareText folds them, so that a long list
  // costs one look-up per member.
  std::unordered_set<std::string> wanted;
  if (list != nullptr)
    for (int i = 0; i < list->Count(); ++i) wanted.insert(LowerCase((*list)[i]));
  if (MakeDirectories && !target_path_.empty()) ForceDirectories(target_path_);
  TExtractTarget under_target(target_path_.empty() ? std::string() : NativePath(target_path_));
  std::map<std::string, std::unique_ptr<TExtractTarget>> elsewhere;  // folders a handler chose
  std::vector<std::string> written;
  // A member not expanded is skipped by the walk's next step.
  while (walk.Next()) {
    const std::string& name = walk.Name();
    const TCompressFileHeader& mh = walk.Header();
    if (list != nullptr && wanted.count(LowerCase(name)) == 0) {
      continue;
    }
    std::string relative;
    if (!SafeRelativeName(name, relative)) {
      skipped_.push_back(Quoted(name) + ": unsafe member name");
      continue;
    }
    std::string target = target_path_ + relative;
    if (OnCheckFile) {
      OnCheckFile(target, cpExpand);
      if (target.empty()) {
        continue;
      }
      if (target == "*") break;
    }
    if (FreeSpaceFor(target) < mh.OriginalSize) throw EInsufficientDiskSpace("Not enough disk space to expand " + target);
    // The file lands under TargetPath; a handler that moved it elsewhere
    // chose that folder itself, and only the file name is taken there.
    TExtractTarget* where = &under_target;
    std::string rel;
    bool absolute = !target.empty() && (IsPathSeparator(target[0]) || (target.size() > 1 && target[1] == ':'));
    if (UnderFolder(target, target_path_) && !(target_path_.empty() && absolute)) {
      rel = target.substr(target_path_.size());
    } else {
      std::string dir = ExtractFileDir(target);
      auto& chosen = elsewhere[dir];
      if (!chosen) {
        if (MakeDirectories && dir.size() > 2) ForceDirectories(dir);
        chosen = std::make_unique<TExtractTarget>(NativePath(dir));
      }
      where = chosen.get();
      rel = ExtractFileName(target);
    }
    std::string real_dir, leaf, why;
    bool refused = false;
    std::unique_ptr<TPendingFile> file;
    if (where->Resolve(rel, MakeDirectories, real_dir, leaf, why, refused)) {
      file = std::make_unique<TPendingFile>(real_dir, leaf);
      if (!file->Ok()) why = "cannot create a file in " + real_dir;
    }
    if (!file || !file->Ok()) {
      if (!refused && ExceptionOnFileError) throw EFCreateError("Cannot create file \"" + target + "\"");
      skipped_.push_back(Quoted(name) + ": " + why);
      continue;
    }
    THandleStream out(file->Handle());
    walk.Expand(out);
    FileSetDate(file->Handle(), mh.DateTime);
    if (mh.Attributes & faReadOnly) file->MakeReadOnly();
    if (!file->Commit()) {
      if (ExceptionOnFileError) throw EFCreateError("Cannot create file \"" + target + "\"");
      skipped_.push_back(Quoted(name) + ": cannot replace " + real_dir + "/" + leaf);
      continue;
    }
    where->Added(real_dir, leaf);
    written.push_back(target);
  }
  if (list != nullptr) {
    list->Clear();
    for (const auto& w : written) list->Add(w);
  }
}

void TArchiver::ExpandFiles(const std::string& archive, TStringList* list) {
  TFileStream f(archive, fmOpenRead | fmShareExclusive);
  ExpandArchiveStream(f, list);
}
