#include "platform/core/look_at_kinds.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/text.h"

std::string TMemoryByteSource::Read(int64_t at, size_t n) const {
  if (at < 0 || at >= Size()) return "";
  return std::string(bytes_.substr(static_cast<size_t>(at), n));
}

namespace {

class TFileByteSource : public TByteSource {
 public:
  explicit TFileByteSource(const std::string& path) : file_(path, std::ios::binary) {
    if (file_) {
      file_.seekg(0, std::ios::end);
      size_ = static_cast<int64_t>(file_.tellg());
    }
  }
  bool Good() const { return size_ >= 0; }
  int64_t Size() const override { return size_; }
  std::string Read(int64_t at, size_t n) const override {
    if (at < 0 || at >= size_) return "";
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_ - at));
    std::string out(n, '\0');
    file_.clear();
    file_.seekg(at);
    file_.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<size_t>(std::max<std::streamsize>(file_.gcount(), 0)));
    return out;
  }

 private:
  mutable std::ifstream file_;
  int64_t size_ = -1;
};

constexpr size_t kChunk = 64 * 1024;

bool StartsWith(const std::string& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

bool At(const std::string& bytes, size_t at, std::string_view what) {
  return bytes.size() >= at + what.size() && std::memcmp(bytes.data() + at, what.data(), what.size()) == 0;
}

uint32_t Le16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

// Calls visit(chunk, offset) over the content in chunks that overlap by
// overlap bytes, so that a pattern of that length is never split; stops
// when visit returns false.
void ForEachChunk(const TByteSource& content, size_t overlap,
                  const std::function<bool(const std::string&, int64_t)>& visit) {
  const int64_t size = content.Size();
  for (int64_t at = 0; at < size;) {
    const std::string chunk = content.Read(at, kChunk + overlap);
    if (chunk.empty() || !visit(chunk, at)) return;
    at += static_cast<int64_t>(kChunk);
  }
}

// ---------------------------------------------------------------- pictures,
// sound and video: the first bytes.

bool Riff(const std::string& head, std::string_view form) { return StartsWith(head, "RIFF") && At(head, 8, form); }

// The ISO media file boxes a sound or video file may begin with.
bool IsoMedia(const std::string& head) {
  for (std::string_view box : {"ftyp", "moov", "mdat", "wide", "free", "skip"})
    if (At(head, 4, box)) return true;
  return false;
}

bool Asf(const std::string& head) {
  return StartsWith(head,
                    std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16));
}

bool Mp3(const std::string& head) {
  return StartsWith(head, "ID3") || (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                     (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
}

bool MpegStream(const std::string& head) {
  return StartsWith(head, std::string_view("\0\0\1\xBA", 4)) ||
         StartsWith(head, std::string_view("\0\0\1\xB3", 4));
}

// ---------------------------------------------------------------- text

// Plain text: no bytes but printing ones, blanks and line ends (an end of
// file mark at the very end allowed), and nothing that a program would
// take as its own: a script's "#!", markup (a page, an XML or SVG file, a
// launcher description), rich text or a desktop entry.
bool IsPlainText(const TByteSource& content) {
  // The first megabyte tells: no reader opens a bigger file by its tail.
  constexpr int64_t kLook = int64_t{1} << 20;
  const std::string bytes = content.Read(0, static_cast<size_t>(std::min(content.Size(), kLook)));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 32 || c == '\t' || c == '\n' || c == '\r' || c == '\f') continue;
    if (c == 0x1A && i + 1 == bytes.size()) continue;
    return false;
  }
  size_t start = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' ||
                                  bytes[start] == '\n' || bytes[start] == '\f'))
    ++start;
  if (At(bytes, start, "#!") || At(bytes, start, "<") || At(bytes, start, "{\\rtf")) return false;
  const std::string head = LowerCase(bytes.substr(0, 4096));
  for (const char* markup : {"<html", "<!doctype", "<script", "<?xml", "<svg", "<body", "<head", "<jnlp"})
    if (head.find(markup) != std::string::npos) return false;
  // A desktop entry's group header at the start of any line.
  for (size_t at = bytes.find("[Desktop "); at != std::string::npos; at = bytes.find("[Desktop ", at + 1))
    if (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r') return false;
  return true;
}

// ---------------------------------------------------------------- the old
// office kinds: a compound file without macros.

// The names of the compound file's storages and streams that carry macros,
// programs or packaged files, lower-cased.
bool IsMacroEntryName(const std::string& lower) {
  for (const char* name : {"macros", "_vba_project_cur", "_vba_project", "vba", "\x01ole10native", "xlm"})
    if (lower == name) return true;
  return false;
}

// The name of a compound file directory entry at b[at] (128 bytes), lower
// cased; "" when the bytes cannot be one.
std::string DirectoryEntryName(const std::string& b, size_t at) {
  const uint32_t length = Le16(b, at + 64);  // in bytes, the final 0 included
  const unsigned char type = static_cast<unsigned char>(b[at + 66]);
  if (length < 4 || length > 64 || length % 2 != 0 || (type != 1 && type != 2 && type != 5)) return "";
  std::string name;
  for (size_t i = 0; i + 2 < length; i += 2) {
    const uint32_t u = Le16(b, at + i);
    if (u == 0 || u > 0xFF) return "";
    name.push_back(static_cast<char>(u));
  }
  return LowerCase(name);
}

// Whether the record at b[at] is a sheet record of a workbook naming a
// macro or module sheet.
bool MacroSheetRecord(const std::string& b, size_t at) {
  if (Le16(b, at) != 0x0085) return false;
  const uint32_t length = Le16(b, at + 2);
  const unsigned char visibility = static_cast<unsigned char>(b[at + 8]);
  const unsigned char kind = static_cast<unsigned char>(b[at + 9]);
  return length >= 8 && length <= 8 + 2 + 2 * 255 && visibility <= 2 && (kind == 1 || kind == 6);
}

bool IsCompoundFileWithoutMacros(const TByteSource& content) {
  static constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string head = content.Read(0, 512);
  if (head.size() < 512 || !StartsWith(head, kSignature)) return false;
  // The header takes the first sector: 4096 bytes in the kind with big
  // sectors, else 512.
  const int64_t sector = Le16(head, 30) == 12 ? 4096 : 512;
  bool macros = false;
  // Directory entries lie on 128-byte boundaries in sectors after the
  // header: every such place is looked at, wherever the directory chain
  // leads. The workbook's macro sheets and the presentation's macro
  // project are records in their streams: any place they may begin.
  ForEachChunk(content, 128, [&](const std::string& chunk, int64_t offset) {
    for (size_t i = 0; i < chunk.size() && i < kChunk; ++i) {
      const int64_t pos = offset + static_cast<int64_t>(i);
      if (i + 128 <= chunk.size() && pos >= sector && pos % 128 == 0 &&
          IsMacroEntryName(DirectoryEntryName(chunk, i)))
        macros = true;
      // A presentation's macro project: its container record (version 15,
      // type 0x03FF).
      if (i + 10 <= chunk.size() && MacroSheetRecord(chunk, i)) macros = true;
      if (i + 4 <= chunk.size() && Le16(chunk, i) == 0x000F && Le16(chunk, i + 2) == 0x03FF) macros = true;
      if (macros) return false;
    }
    return true;
  });
  return !macros;
}

// ---------------------------------------------------------------- the open
// office formats: a zip package.

struct TZipListing {
  std::vector<std::string> names;  // as stored
  bool ok = false;
};

// The names of a zip file's central directory; not ok when the content is
// not one zip file that begins at its first byte (no archive of 64-bit
// sizes, nothing put before it).
TZipListing ZipNames(const TByteSource& content) {
  TZipListing out;
  const int64_t size = content.Size();
  if (size < 22 || !StartsWith(content.Read(0, 4), "PK\3\4")) return out;
  const int64_t tail_at = std::max<int64_t>(0, size - (22 + 0xFFFF));
  const std::string tail = content.Read(tail_at, static_cast<size_t>(size - tail_at));
  size_t eocd = tail.rfind(std::string_view("PK\5\6", 4));
  if (eocd == std::string::npos || eocd + 22 > tail.size()) return out;
  const uint32_t count = Le16(tail, eocd + 10);
  const uint32_t dir_size = Le32(tail, eocd + 12);
  const uint32_t dir_at = Le32(tail, eocd + 16);
  if (count == 0xFFFF || dir_size == 0xFFFFFFFF || dir_at == 0xFFFFFFFF) return out;
  if (static_cast<int64_t>(dir_at) + dir_size > tail_at + static_cast<int64_t>(eocd)) return out;
  const std::string dir = content.Read(dir_at, dir_size);
  size_t at = 0;
  for (uint32_t k = 0; k < count; ++k) {
    if (at + 46 > dir.size() || !At(dir, at, std::string_view("PK\1\2", 4))) return out;
    const size_t name_length = Le16(dir, at + 28), extra = Le16(dir, at + 30), comment = Le16(dir, at + 32);
    if (at + 46 + name_length > dir.size()) return out;
    out.names.push_back(dir.substr(at + 46, name_length));
    at += 46 + name_length + extra + comment;
  }
  out.ok = true;
  return out;
}

// Package members that hold macros, scripts, controls, Java code or packaged files.
bool IsActivePartName(const std::string& name) {
  const std::string lower = LowerCase(name);
  for (const char* part :
       {"vba", "activex", "macrosheet", "oleobject", "basic/", "scripts/", "meta-inf/manifest.mf"})
    if (lower.find(part) != std::string::npos) return true;
  for (const char* ext : {".class", ".jar", ".exe", ".dll", ".js", ".bin"})
    if (lower.size() >= std::strlen(ext) &&
        lower.compare(lower.size() - std::strlen(ext), std::string::npos, ext) == 0)
      return !(lower.find("printersettings") != std::string::npos && std::strcmp(ext, ".bin") == 0);
  return false;
}

// An office package of the kind: its main part is there and no part is
// active.
bool IsOfficePackage(const TByteSource& content, std::string_view main_part) {
  const TZipListing zip = ZipNames(content);
  if (!zip.ok) return false;
  bool types = false, main = false;
  for (const std::string& name : zip.names) {
    if (IsActivePartName(name)) return false;
    if (name == "[Content_Types].xml") types = true;
    if (name == main_part) main = true;
  }
  return types && main;
}

// An open document package of the kind: its first part is the "mimetype"
// stored as it is, naming the kind, and no part is active.
bool IsOpenDocument(const TByteSource& content, std::string_view media_type) {
  const std::string head = content.Read(0, 30 + 8 + media_type.size());
  if (!At(head, 30, "mimetype") || Le16(head, 26) != 8 || Le16(head, 8) != 0 || !At(head, 38, media_type))
    return false;
  if (Le32(head, 18) != media_type.size() || Le16(head, 28) != 0) return false;
  const TZipListing zip = ZipNames(content);
  if (!zip.ok) return false;
  for (const std::string& name : zip.names)
    if (IsActivePartName(name)) return false;
  return true;
}

// ---------------------------------------------------------------- the list

struct TLookAtKind {
  std::vector<std::string_view> extensions;
  std::function<bool(const TByteSource&)> signature;
};

std::function<bool(const TByteSource&)> Head(std::function<bool(const std::string&)> test) {
  return [test = std::move(test)](const TByteSource& content) { return test(content.Read(0, 64)); };
}

const std::vector<TLookAtKind>& Kinds() {
  static const std::vector<TLookAtKind> kinds = {
      // Pictures.
      {{".png"}, Head([](const std::string& h) { return StartsWith(h, "\x89PNG\r\n\x1a\n"); })},
      {{".jpg", ".jpeg", ".jpe"}, Head([](const std::string& h) { return StartsWith(h, "\xFF\xD8\xFF"); })},
      {{".gif"}, Head([](const std::string& h) { return StartsWith(h, "GIF87a") || StartsWith(h, "GIF89a"); })},
      {{".bmp"}, Head([](const std::string& h) { return StartsWith(h, "BM"); })},
      {{".webp"}, Head([](const std::string& h) { return Riff(h, "WEBP"); })},
      // Plain text.
      {{".txt", ".text", ".csv"}, IsPlainText},
      // PDF.
      {{".pdf"}, Head([](const std::string& h) { return StartsWith(h, "%PDF-"); })},
      // Sound.
      {{".wav"}, Head([](const std::string& h) { return Riff(h, "WAVE"); })},
      {{".mp3"}, Head(Mp3)},
      {{".ogg", ".oga", ".opus", ".ogv"}, Head([](const std::string& h) { return StartsWith(h, "OggS"); })},
      {{".flac"}, Head([](const std::string& h) { return StartsWith(h, "fLaC"); })},
      {{".mid", ".midi"}, Head([](const std::string& h) { return StartsWith(h, "MThd"); })},
      {{".aif", ".aiff"},
       Head([](const std::string& h) { return StartsWith(h, "FORM") && (At(h, 8, "AIFF") || At(h, 8, "AIFC")); })},
      {{".m4a", ".mp4", ".m4v", ".mov"}, Head(IsoMedia)},
      {{".wma", ".wmv", ".asf"}, Head(Asf)},
      // Video.
      {{".avi"}, Head([](const std::string& h) { return Riff(h, "AVI "); })},
      {{".mkv", ".webm"}, Head([](const std::string& h) { return StartsWith(h, "\x1A\x45\xDF\xA3"); })},
      {{".mpg", ".mpeg"}, Head(MpegStream)},
      // Office documents in their own containers.
      {{".doc", ".xls", ".ppt"}, IsCompoundFileWithoutMacros},
      {{".docx"}, [](const TByteSource& c) { return IsOfficePackage(c, "word/document.xml"); }},
      {{".xlsx"}, [](const TByteSource& c) { return IsOfficePackage(c, "xl/workbook.xml"); }},
      {{".pptx"}, [](const TByteSource& c) { return IsOfficePackage(c, "ppt/presentation.xml"); }},
      {{".odt"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.text"); }},
      {{".ods"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.spreadsheet"); }},
      {{".odp"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.presentation"); }},
  };
  return kinds;
}

}  // namespace

bool IsLookAtContent(const std::string& file_name, const TByteSource& content) {
  const std::string ext = LowerCase(ExtractFileExt(file_name));
  if (ext.empty()) return false;
  for (const TLookAtKind& kind : Kinds())
    for (std::string_view e : kind.extensions)
      if (ext == e) return kind.signature(content);
  return false;
}

bool IsLookAtFile(const std::string& linux_path) {
  TFileByteSource file(linux_path);
  return file.Good() && IsLookAtContent(linux_path, file);
}
