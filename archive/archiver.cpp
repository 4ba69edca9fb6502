// Reading archives: headers, listings, expanding members into streams and
// files, and the coder driver entry points shared with the writing side.
#include "archive/archiver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

bool EndsWithSeparator(const std::string& s) { return !s.empty() && IsPathSeparator(s.back()); }

// Checks a member name before it becomes a file under TargetPath and returns
// it without a leading separator. Refused: empty names, a NUL, a drive, empty
// components (doubled or trailing separators), "." and "..". A name may not
// climb out of the directory the program chose, whatever the archive says.
bool SafeRelativeName(const std::string& name, std::string& relative) {
  std::string n = name;
  if (!n.empty() && IsPathSeparator(n[0])) n.erase(0, 1);
  if (n.empty() || n.find('\0') != std::string::npos) return false;
  if (n.size() >= 2 && n[1] == ':') return false;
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

// A file being expanded: written under a temporary name beside its target and
// renamed over the target only once the member has passed its checks.
class PendingFile {
 public:
  explicit PendingFile(const std::string& native_target) : target_(native_target) {
    std::string dir = ExtractFileDir(native_target);
    if (dir.empty()) dir = ".";
    std::string tmpl = dir;
    tmpl.append("/.fvexpand-XXXXXX");
    fd_ = ::mkstemp(tmpl.data());
    if (fd_ >= 0) temp_ = tmpl;
  }
  ~PendingFile() { Discard(); }
  bool Ok() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  const std::string& TempName() const { return temp_; }
  bool Commit() {
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (ok) temp_.clear();
    return ok;
  }
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

// A TStream over a descriptor that the caller owns.
class DescriptorStream : public TStream {
 public:
  explicit DescriptorStream(int fd) : fd_(fd) {}
  int64_t Read(void* b, int64_t n) override { return ::read(fd_, b, static_cast<size_t>(n)); }
  int64_t Write(const void* b, int64_t n) override {
    int64_t total = 0;
    while (total < n) {
      ssize_t w = ::write(fd_, static_cast<const char*>(b) + total, static_cast<size_t>(n - total));
      if (w <= 0) break;
      total += w;
    }
    return total;
  }
  int64_t Seek(int64_t o, SeekOrigin origin) override {
    int whence = origin == SeekOrigin::Beginning ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(fd_, o, whence);
  }
  void SetSize(int64_t s) override {
    if (::ftruncate(fd_, s) != 0) throw EWriteError("Stream write error");
  }

 private:
  int fd_;
};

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

bool TArchiver::ReadMemberHeader(TStream& stream, TCompressFileHeader& header, std::string& name) {
  uint8_t raw[kMemberHeaderSize];
  if (stream.Read(raw, kMemberHeaderSize) != kMemberHeaderSize) return false;
  header.Decode(raw);
  // A member with negative sizes, or one that would end past the end of the
  // stream, is treated like a truncated one: the walk ends here.
  if (header.OriginalSize < 0 || header.CompressedSize < 0) return false;
  int64_t left = stream.Size() - stream.Position();
  if (static_cast<int64_t>(header.NameLength) + header.CompressedSize > left) return false;
  name.assign(header.NameLength, '\0');
  return header.NameLength == 0 || stream.Read(name.data(), header.NameLength) == header.NameLength;
}

// ---- listing ----

void TArchiver::ScanArchiveStream(TStream& stream, TStringList& list) {
  if (stream.Size() - stream.Position() <= 45) return;
  TCompressHeader header;
  std::string id;
  ReadArchiveHeader(stream, header, id);
  TCompressFileHeader mh;
  std::string name;
  while (ReadMemberHeader(stream, mh, name)) {
    auto* info = new TCompressedFileInfo;
    info->Date = mh.DateTime;
    info->Attributes = mh.Attributes;
    info->OriginalSize = mh.OriginalSize;
    info->CompressedSize = mh.CompressedSize;
    info->Method = mh.Method;
    info->Checksum = mh.Checksum;
    int64_t data = stream.Position();
    info->HeaderOffset = static_cast<int32_t>(data - mh.NameLength - kMemberHeaderSize);
    info->Locked = mh.LockFlag > 0;
    list.AddObject(name, info);
    stream.SetPosition(data + mh.CompressedSize);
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
  if (method != cmNone && lock_flag > 0 && Key == 0) throw EInvalidKey();
  uint32_t started = GetTickCount();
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
      case cmCustom:
        if (OnExpand) OnExpand(dest, source, compressed_size, original_size, archive_id, computed);
        break;
      default:
        break;  // unknown methods decode nothing and fail the checksum test
    }
  } catch (const ELZHBadDecodeTable&) {
    if (lock_flag > 0) throw EInvalidKey();
    throw;
  }
  last_run_time_ = GetTickCount() - started;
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
  TCompressHeader header;
  std::string id;
  ReadArchiveHeader(f, header, id);
  TCompressFileHeader mh;
  std::string name;
  // Every member is visited, so that members of size 0 at the end of an
  // archive are found too.
  while (ReadMemberHeader(f, mh, name)) {
    if (CompareText(name, member) == 0) {
      ExpandStream(dest, f, mh.CompressedSize, mh.OriginalSize, mh.Checksum, mh.Method, id, mh.LockFlag);
    } else {
      f.Seek(mh.CompressedSize, SeekOrigin::Current);
    }
  }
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
  TCompressHeader header;
  std::string id;
  ReadArchiveHeader(source, header, id);
  std::vector<std::string> written;
  TCompressFileHeader mh;
  std::string name;
  while (ReadMemberHeader(source, mh, name)) {
    int64_t data_start = source.Position();
    auto skip = [&] { source.SetPosition(data_start + mh.CompressedSize); };
    std::string relative;
    if ((list != nullptr && list->IndexOf(name) < 0) || !SafeRelativeName(name, relative)) {
      skip();
      continue;
    }
    std::string target = target_path_ + relative;
    if (OnCheckFile) {
      OnCheckFile(target, cpExpand);
      if (target.empty()) {
        skip();
        continue;
      }
      if (target == "*") break;
    }
    if (FreeSpaceFor(target) < mh.OriginalSize) throw EInsufficientDiskSpace("Not enough disk space to expand " + target);
    if (MakeDirectories) {
      std::string dir = ExtractFileDir(target);
      if (dir.size() > 2 && !ForceDirectories(dir)) RaiseLastOSError("Cannot create directory " + dir);
    }
    std::string native = NativePath(target);
    PendingFile file(native);
    if (!file.Ok()) {
      if (ExceptionOnFileError) throw EFCreateError("Cannot create file \"" + target + "\"");
      skip();
      continue;
    }
    DescriptorStream out(file.Handle());
    ExpandStream(out, source, mh.CompressedSize, mh.OriginalSize, mh.Checksum, mh.Method, id, mh.LockFlag);
    FileSetDate(file.Handle(), mh.DateTime);
    if (!file.Commit()) {
      if (ExceptionOnFileError) throw EFCreateError("Cannot create file \"" + target + "\"");
      continue;
    }
    FileSetAttr(native, mh.Attributes);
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

void TArchiver::ExpandFile(std::string& name, const std::string& archive) {
  TStringList list;
  list.Add(name);
  ExpandFiles(archive, &list);
  name = list.Count() > 0 ? list[0] : std::string();
}

std::unique_ptr<TStream> TArchiver::OpenResourceArchive(const std::string& resource_name,
                                                        const std::string& module_name) {
  // Programs here are single modules: archives are compiled into the program
  // itself, and no other module can be loaded.
  if (!module_name.empty()) throw Exception("Could not load " + module_name + " DLL");
  return std::make_unique<TResourceStream>(resource_name, "TARCHIVER");
}
