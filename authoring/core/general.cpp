#include "authoring/core/general.h"

#include <sys/stat.h>

#include <vector>

#include "authoring/core/archive_builder.h"
#include "authoring/core/string_table.h"
#include "platform/core/file_replace.h"
#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

void fileNotFoundMessage(IAuthoringHost& host, const std::string& name) {
  host.MessageBox(loadResString(1) + ShownPath(name) + "\r" + loadResString(2), TMsgKind::Error, TMsgButtons::OK);
}

bool isHtmlFile(const std::string& name) {
  std::string ext = UpperCase(ExtractFileExt(name));
  return ext == ".HTM" || ext == ".HTML";
}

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
  size_t slash = path.find_last_of("\\/");
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string r = path;
  for (size_t i = start; i < r.size(); ++i)
    if (r[i] == ' ') r[i] = '_';
  return r;
}

std::string formatThousands(int64_t value) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  std::string r;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) r += '.';
    r += digits[i];
  }
  return r;
}

int64_t fileSizeOf(const std::string& name) { return FileSizeOf(name); }

int64_t diskFreeOfPath(const std::string& path) { return DiskFree(NativePath(path)); }

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool copyFile(const std::string& source, const std::string& dest) {
  // Creating the destination would empty the source before it is read.
  if (SameFile(source, dest)) return false;
  bool ok = false;
  bool created = false;
  try {
    TFileStream in(source, fmOpenRead | fmShareDenyWrite);
    TFileStream out(dest, fmCreate);
    created = true;
    std::vector<uint8_t> buffer(8192);
    for (;;) {
      int64_t got = in.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
      if (got > 0) out.WriteBuffer(buffer.data(), got);
      if (got < static_cast<int64_t>(buffer.size())) break;
    }
    ok = true;
  } catch (const Exception&) {
    ok = false;
  }
  // A copy that stopped part way is worse than none: remove it (only ever a
  // plain file that this call created or replaced).
  if (!ok && created && IsRegularFile(dest)) DeleteFile(dest);
  return ok;
}

bool expandMember(TArchiver& archiver, const std::string& archive, TStream& stream, const std::string& member) {
  archiver.ExpandStreamFromArchive(archive, stream, member);
  return true;
}

std::string datName(const std::string& dest) { return ChangeFileExt(dest, ".dat"); }

bool compressToDat(TArchiver& archiver, const std::string& program_dir, const std::string& source_name,
                   const std::string& dest) {
  std::string dir = program_dir;
  if (!dir.empty() && !IsPathSeparator(dir.back())) dir += dir.find('\\') != std::string::npos ? "\\" : "/";
  const std::string source = dir + source_name;
  const std::string dat = datName(dest);
  // A new archive with one member, written beside the destination and put
  // in place only when complete: an older file of that name is never
  // merged, and the source is read whole even when it is that very file.
  // The builder stores the file when coding would make it grow.
  std::string temp = CreateTempFileBeside(dat);
  try {
    TFileStream out(temp, fmOpenReadWrite);
    TArchiveBuilder archive(archiver, out);
    archive.AddFile(source, cmLZH, source_name);
    archive.Finish();
    if (!FlushFileToDisk(out.Handle())) throw EWriteError("Cannot write file \"" + dat + "\"");
  } catch (...) {
    DeleteFile(temp);
    throw;
  }
  if (!RenameFile(temp, dat)) {
    DeleteFile(temp);
    throw EFCreateError("Cannot create file \"" + dat + "\"");
  }
  return true;
}
