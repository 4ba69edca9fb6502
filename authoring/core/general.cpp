/*
 * Stateless helpers for paths, number text and file copying. TFileWriter keeps the first failure
 * in failure_ with writing set, so Ok is simply an empty reason; copyFile streams through it and
 * deletes a partial destination. compressToDat builds a one-member archive in memory with
 * TArchiveBuilder before PutFileInPlace writes it beside its place.
 */
#include "authoring/core/general.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "authoring/core/archive_builder.h"
#include "authoring/core/string_table.h"
#include "platform/core/file_kinds.h"
#include "platform/core/file_replace.h"
#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

void fileNotFoundMessage(IAuthoringHost& host, const std::string& name) {
  host.MessageBox(loadResString(1) + ShownPath(name) + "\r" + loadResString(2), TMsgKind::Error, TMsgButtons::OK);
}

bool isHtmlFile(const std::string& name) { return IsPageName(name); }

std::string changeExt(const std::string& name, const std::string& ext) {
  return LowerCase(ChangeFileExt(name, ext));
}

std::string addBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path;
  return path + "\\";
}

void removeBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

std::string blanksToUnderscores(const std::string& path) {
  // Only the part after the last separator changes: "C:\My Docs\a b.htz" gives "C:\My
  // Docs\a_b.htz".
  size_t slash = path.find_last_of("\\/");
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string r = path;
  for (size_t i = start; i < r.size(); ++i)
    if (r[i] == ' ') r[i] = '_';
  return r;
}

std::string formatThousands(int64_t value) {
  // Negative values print as 0. For 1234567 the seven digits get a "." before index 1 and index 4,
  // where the count of digits left is a multiple of three: "1.234.567".
  std::string digits = std::to_string(value < 0 ? 0 : value);
  std::string r;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) r += '.';
    r += digits[i];
  }
  return r;
}

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // Directories and other non-regular entries give false, so copyFile's clean-up never deletes
  // them.
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void writeFailedMessage(IAuthoringHost& host, const TCopyFailure& failure) {
  host.MessageBox(loadResString(980) + ShownPath(failure.path) + "\r" + failure.reason, TMsgKind::Error,
                  TMsgButtons::OK);
}

TFileWriter::TFileWriter(const std::string& path) {
  // The path and the writing flag are set up front, so Failure() names the destination whichever
  // step fails.
  failure_.writing = true;
  failure_.path = path;
  fd_ = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(errno);
  opened_ = fd_ >= 0;
}

TFileWriter::~TFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TFileWriter::Fail(int code) {
  // Only the first failure is kept; code 0 becomes EIO so that a failure always leaves a non-empty
  // reason and Ok turns false.
  if (Ok()) failure_.reason = std::strerror(code != 0 ? code : EIO);
}

bool TFileWriter::Write(const void* data, int64_t size) {
  // After a failure, further writes do nothing and the call just returns false.
  if (Ok() && size > 0) {
    if (int code = WriteAll(fd_, data, static_cast<size_t>(size))) Fail(code);
  }
  return Ok();
}

bool TFileWriter::Close() {
  if (fd_ >= 0) {
    if (::close(fd_) != 0) Fail(errno);
    // Reset so that the destructor and a second Close do not close again; a failed close still
    // counts as a write failure.
    fd_ = -1;
  }
  return Ok();
}

bool copyFile(const std::string& source, const std::string& dest, TCopyFailure* failure) {
  TCopyFailure local;
  TCopyFailure& f = failure ? *failure : local;
  // Creating the destination would empty the source before it is read.
  if (SameFile(source, dest)) {
    f = {true, dest, "It is the file that would be copied."};
    return false;
  }
  int in = ::open(NativePath(source).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  // A directory can be opened for reading; it is turned into an EISDIR read failure so the caller
  // sees an unreadable source.
  if (in >= 0 && (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(in);
    in = -1;
    errno = EISDIR;
  }
  if (in < 0) {
    f = {false, source, std::strerror(errno)};
    return false;
  }
  bool ok = true;
  {
    TFileWriter out(dest);
    std::vector<uint8_t> buffer(8192);
    while (out.Ok()) {
      ssize_t got = ::read(in, buffer.data(), buffer.size());
      // An interrupted read is retried, not reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        f = {false, source, std::strerror(errno)};
        ok = false;
        break;
      }
      if (got == 0) break;
      out.Write(buffer.data(), got);
    }
    out.Close();
    // ok is checked first so that a read error's report is not overwritten by the writer's.
    if (ok && !out.Ok()) {
      f = out.Failure();
      ok = false;
    }
    // A copy that stopped part way is worse than none: remove it (only ever
    // a plain file that this call created or replaced).
    if (!ok && out.Opened() && IsRegularFile(dest)) DeleteFile(dest);
  }
  ::close(in);
  return ok;
}

bool expandMember(TArchiver& archiver, const std::string& archive, TStream& stream, const std::string& member) {
  // Always true: failures surface only as archiver exceptions.
  archiver.ExpandStreamFromArchive(archive, stream, member);
  return true;
}

std::string datName(const std::string& dest) { return ChangeFileExt(dest, ".dat"); }

bool compressToDat(TArchiver& archiver, const std::string& program_dir, const std::string& source_name,
                   const std::string& dest, TCopyFailure* failure) {
  std::string dir = program_dir;
  if (!dir.empty() && !IsPathSeparator(dir.back())) dir += dir.find('\\') != std::string::npos ? "\\" : "/";
  const std::string source = dir + source_name;
  const std::string dat = datName(dest);
  // A new archive with one member, made in memory and written beside its
  // place, then put in place only when complete: an older file of that
  // name is never merged, and the source is read whole even when it is
  // that very file. The builder stores the file when coding would make it
  // grow.
  TMemoryStream archive_bytes;
  {
    TArchiveBuilder archive(archiver, archive_bytes);
    archive.AddFile(std::make_unique<TFileStream>(source, fmOpenRead | fmShareDenyNone), cmLZH, source_name);
    // Finished inside the block so that the builder is gone before archive_bytes is read.
    archive.Finish();
  }
  TCopyFailure local;
  TCopyFailure& f = failure ? *failure : local;
  // writing is true with the .dat path; the reason stays empty, and the call succeeds, unless
  // PutFileInPlace reports a code.
  f = {true, dat, ""};
  const TPutResult put = PutFileInPlace(NativePath(dat), archive_bytes.Memory(),
                                        static_cast<size_t>(archive_bytes.Size()), false);
  if (put.code != 0) f.reason = std::strerror(put.code);
  if (f.reason.empty()) return true;
  // Without a failure to fill, a write failure is thrown instead of returned.
  if (!failure) throw EWriteError("Cannot write file \"" + ShownPath(dat) + "\": " + f.reason);
  return false;
}
