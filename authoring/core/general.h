// General routines of the authoring program: path and extension helpers,
// number formatting, file sizes and copying, the not-found message, and two
// thin wrappers around the archive component. They hold no state.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "platform/core/stream.h"

// Error box string 1 + name + CR + string 2, OK button.
void fileNotFoundMessage(IAuthoringHost& host, const std::string& name);

// Whether the file is a page (IsPageName, platform/core/file_kinds.h).
bool isHtmlFile(const std::string& name);
// The name less its extension, plus ext (with its dot), all lower case.
std::string changeExt(const std::string& name, const std::string& ext);
// The path with "\" appended unless it already ends in "\" ("" gives "\").
std::string addBackslash(const std::string& path);
// One trailing "\" removed when present.
void removeBackslash(std::string& path);
// Blanks of the part after the last "\" (or "/") turned into "_".
std::string blanksToUnderscores(const std::string& path);
// Decimal digits grouped by three with "." between groups: 1234567 -> "1.234.567".
std::string formatThousands(int64_t value);

// Why a file could not be copied or written: the file that could not be
// read (writing false) or written (writing true), as given, and the
// system's reason ("Permission denied", "No space left on device", ...).
struct TCopyFailure {
  bool writing = false;
  std::string path;
  std::string reason;
};

// Error box string 980 + the file's Linux path + CR + the reason, OK button.
void writeFailedMessage(IAuthoringHost& host, const TCopyFailure& failure);

// A file being written (a stored or Linux path): created, or emptied when it
// exists; every write is checked, and the first failure is kept with the
// system's reason.
class TFileWriter {
 public:
  explicit TFileWriter(const std::string& path);
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  // False once anything failed (the file could not be made, a write or the
  // close failed).
  bool Ok() const { return failure_.reason.empty(); }
  // Whether the file was made (or emptied).
  bool Opened() const { return opened_; }
  bool Write(const void* data, int64_t size);
  bool Close();
  const TCopyFailure& Failure() const { return failure_; }

 private:
  void Fail(int code);
  int fd_ = -1;
  bool opened_ = false;
  TCopyFailure failure_;
};

// Copies source to dest through one 8192-byte buffer. Every write is checked:
// on any failure a partly written destination is removed and the result is
// false; false too when the source cannot be opened, the destination cannot
// be created, or both names reach the same file (in whatever form each is
// given), which copying would empty. failure, when given, tells which.
bool copyFile(const std::string& source, const std::string& dest, TCopyFailure* failure = nullptr);

// Expands every member of that name into stream (archive exceptions pass).
bool expandMember(TArchiver& archiver, const std::string& archive, TStream& stream, const std::string& member);

// The ".dat" archive that compressToDat makes for dest: its extension (from
// the last "." of the file name) replaced by ".dat", or ".dat" appended;
// the letter case is kept (a:\FVVIEWER.EXE gives a:\FVVIEWER.dat).
std::string datName(const std::string& dest);

// Stores program_dir + source_name, compressed with method 2 (stored when
// coding would make it grow), as the only member (named source_name) of a
// new archive datName(dest). The archive is written beside its place and
// replaces an older file of that name only when complete. Archive and file
// exceptions of reading the source pass. When the archive cannot be
// written, the result is false and failure (when given) tells why;
// without failure EWriteError names the file and the reason.
bool compressToDat(TArchiver& archiver, const std::string& program_dir, const std::string& source_name,
                   const std::string& dest, TCopyFailure* failure = nullptr);
