// TArchiver: reads and writes the multi-file archive format (see
// archive_format.h) with its five coding methods, checksums and key lock.
// Compiled publications are such archives.
//
// Names: members keep the name the writer gave them, backslashes and all;
// names are compared with CompareText. File names handed to the archiver
// may be stored ("c:\...") or Linux paths; they are turned into Linux paths
// only where a file is opened or created.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_errors.h"
#include "archive/archive_format.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"

// One member's entry in a listing, kept as the object beside its name.
class TCompressedFileInfo : public TObject {
 public:
  int32_t Date = 0;
  int32_t Attributes = 0;
  int32_t OriginalSize = 0;
  int32_t CompressedSize = 0;
  uint8_t Method = 0;
  int32_t Checksum = 0;
  int32_t HeaderOffset = 0;
  bool Locked = false;
};

enum TCProcessMode { cpCompress = 0, cpExpand = 1 };

using TCompressEvent = std::function<void(TStream& dest, TStream& source, std::string& CompressID,
                                          int32_t& Outputsize, int32_t& checksum)>;
using TExpandEvent = std::function<void(TStream& dest, TStream& source, int32_t Sourcesize, int32_t Destsize,
                                        const std::string& CompressID, int32_t& checksum)>;
using TRecognizeEvent = std::function<void(const std::string& CompressID, bool& recognized)>;
using TFilenameCheckEvent = std::function<void(std::string& filepath, TCProcessMode mode)>;
// Called once per input block of a coding run with the percentage read so
// far; setting it to -1 cancels the run (the input is treated as ended).
using TShowProgressEvent = std::function<void(int32_t& percentage_done)>;

// The key both programs use for every archive they write and read.
constexpr int32_t kSystemKey = 58206917;

class TArchiver {
 public:
  // Events.
  TCompressEvent OnCompress;
  TExpandEvent OnExpand;
  TFilenameCheckEvent OnCheckFile;
  TRecognizeEvent OnRecognize;
  TShowProgressEvent OnShowProgress;

  // Properties.
  const std::string& TargetPath() const { return target_path_; }
  void SetTargetPath(const std::string& path);  // appends "\" to a non-empty path lacking one
  bool MakeDirectories = false;
  bool ExceptionOnFileError = false;
  bool CheckSpaceBeforeExpand = false;
  int32_t Key = 0;
  // The most one expansion into a memory stream may add to it (pages and
  // pictures are expanded into memory). A member whose original size would
  // pass it raises EMemberTooLarge before anything is read; expanding to a
  // file or any other stream is not limited.
  int64_t MemoryExpandLimit = kDefaultMemoryExpandLimit;
  static constexpr int64_t kDefaultMemoryExpandLimit = int64_t{256} << 20;
  // The most members one walk through an archive reads (member_walk.h):
  // the one after them raises ETooManyMembers. Compressing files and
  // rebuilding refuse to write more (the archive is left as it was);
  // appending one stream to an archive does not count its members.
  int MaxMembers = kMaxArchiveMembers;

  // Results of the last member written and the last coder run.
  int32_t Ratio() const { return ratio_; }

  // ---- reading ----
  // A stream with 20 or fewer bytes left yields a new header for id (nothing
  // read); otherwise the header is read and checked.
  void ReadArchiveHeader(TStream& stream, TCompressHeader& header, std::string& id);
  TCompressMethod MethodFromID(const std::string& id);
  // The members themselves are read by TMemberWalk (member_walk.h).
  // Appends one entry per member (name, TCompressedFileInfo). The list owns
  // nothing unless the caller made it an owning list.
  void ScanArchiveStream(TStream& stream, TStringList& list);
  void ScanArchiveFile(const std::string& archive, TStringList& list);
  // Appends every member named member (CompareText) to dest, in archive
  // order (as far as TMemberWalk::NextNamed walks).
  void ExpandStreamFromArchive(const std::string& archive, TStream& dest, const std::string& member);
  // Decodes one member whose coded data start at source's position; leaves
  // source just after the member's coded data. A method without a decoder
  // (5..255, or custom without OnExpand) raises
  // EUnrecognizedCompressionMethod.
  void ExpandStream(TStream& dest, TStream& source, int32_t compressed_size, int32_t original_size,
                    int32_t checksum, uint8_t method, const std::string& archive_id, int32_t lock_flag);
  // Expands members to files under TargetPath: all of them (list null) or
  // those named in list, which then receives the names of the files written.
  // A member whose name is unsafe (a drive, ":", "..", empty parts) or whose
  // folder's real path lies outside TargetPath's real path (a symlinked
  // folder pointing elsewhere) is skipped and listed in Skipped().
  void ExpandArchiveStream(TStream& source, TStringList* list);
  // The members the last expansion to files skipped for their names or
  // paths, each as the name and the reason.
  const std::vector<std::string>& Skipped() const { return skipped_; }
  void ExpandFiles(const std::string& archive, TStringList* list);
  // Free space for target (plus the size of an existing target), or
  // 0x7FFFFFFF when CheckSpaceBeforeExpand is off or the space is unknown.
  int64_t FreeSpaceFor(const std::string& target);

  // ---- writing ----
  // Codes the rest of source; returns the coded size. checksum receives the
  // byte sum plus Key.
  int32_t CompressStream(TStream& dest, TStream& source, int32_t& checksum, std::string& id,
                         TCompressMethod method);
  void WriteMember(TStream& dest, TStream& source, TCompressMethod method, std::string& id,
                   TCompressFileHeader& header, const std::string& name);
  // Appends the rest of source as one member (a new archive is created).
  void CompressStreamToArchive(const std::string& archive, TStream& source, TCompressMethod method,
                               const std::string& member_name);
  // Compresses the files of list (entries become stored names); an existing
  // archive is rebuilt through a temporary archive with the new members first.
  void CompressFiles(const std::string& archive, TStringList& list, TCompressMethod method);
  void CompressFilesToStream(TStream& dest, TStringList& list, TCompressMethod method);
  void CopyUnreplacedMembers(const std::string& new_archive, const std::string& old_archive, TStringList& names);
  void ReplaceArchiveFile(const std::string& archive, const std::string& temp_file);
  static std::string StripDrive(const std::string& name);

 private:
  int32_t RunCoder(TStream& dest, TStream& source, bool scramble_input, bool expanding, int32_t& checksum,
                   uint8_t method, int64_t output_count, int64_t input_size);

  std::string target_path_;
  std::vector<std::string> skipped_;
  int32_t ratio_ = 0;
};
