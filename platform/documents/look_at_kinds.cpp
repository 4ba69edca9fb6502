#include "platform/documents/look_at_kinds.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/byte_order.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/documents/office_documents.h"
#include "platform/documents/zip_package.h"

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

bool StartsWith(const std::string& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

bool At(const std::string& bytes, size_t at, std::string_view what) {
  return bytes.size() >= at + what.size() && std::memcmp(bytes.data() + at, what.data(), what.size()) == 0;
}

// ---------------------------------------------------------------- pictures,
// sound and video: the first bytes.

bool Riff(const std::string& head, std::string_view form) { return StartsWith(head, "RIFF") && At(head, 8, form); }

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

// ---------------------------------------------------------------- the ISO
// media kinds: boxes from the first byte to the last.

// The file is a sequence of boxes, each a size (32 bits, or 1 and a 64-bit
// size after the type, or 0: up to the end of the file) and a type of four
// printing characters, each lying inside the file, the next beginning where
// the one before ends, the last ending at the file's end; the first box is
// one of first.
bool IsoMediaBoxes(const TByteSource& content, const std::vector<std::string_view>& first) {
  // Far more top-level boxes than any film has (a fragmented one has two a
  // fragment).
  constexpr size_t kMaxBoxes = 1 << 20;
  const int64_t size = content.Size();
  int64_t at = 0;
  for (size_t boxes = 0; at < size; ++boxes) {
    if (boxes == kMaxBoxes) return false;
    const std::string h = content.Read(at, 16);
    if (h.size() < 8) return false;
    uint64_t box = Be32(h, 0);
    uint64_t header = 8;
    if (box == 1) {
      if (h.size() < 16) return false;
      box = (uint64_t{Be32(h, 8)} << 32) | Be32(h, 12);
      header = 16;
    } else if (box == 0) {
      box = static_cast<uint64_t>(size - at);
    }
    if (box < header || box > static_cast<uint64_t>(size - at)) return false;
    for (size_t i = 4; i < 8; ++i)
      if (h[i] < 0x20 || h[i] > 0x7E) return false;
    if (boxes == 0 && std::none_of(first.begin(), first.end(), [&](std::string_view t) { return At(h, 4, t); }))
      return false;
    at += static_cast<int64_t>(box);
  }
  return size > 0 && at == size;
}

// ---------------------------------------------------------------- text

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// Past the byte-order marks and blanks at the start of a line: a desktop
// entry reader skips them before a group header.
size_t PastMarksAndBlanks(const std::string& bytes, size_t at) {
  for (;;) {
    if (At(bytes, at, "\xEF\xBB\xBF"))
      at += 3;
    else if (at < bytes.size() && IsBlank(bytes[at]))
      ++at;
    else
      return at;
  }
}

// Plain text: no bytes but printing ones, blanks and line ends (an end of
// file mark at the very end allowed), and nothing that a program would
// take as its own: a script's "#!", markup (a page, an XML or SVG file, a
// launcher description), rich text or a desktop entry, not even after
// byte-order marks.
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
  size_t start = PastMarksAndBlanks(bytes, 0);
  while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n'))
    start = PastMarksAndBlanks(bytes, start + 1);
  if (At(bytes, start, "#!") || At(bytes, start, "<") || At(bytes, start, "{\\rtf")) return false;
  const std::string head = LowerCase(bytes.substr(0, 4096));
  for (const char* markup : {"<html", "<!doctype", "<script", "<?xml", "<svg", "<body", "<head", "<jnlp"})
    if (head.find(markup) != std::string::npos) return false;
  // A desktop entry's group header at the start of any line.
  for (size_t line = 0; line < bytes.size();) {
    const std::string header = LowerCase(bytes.substr(PastMarksAndBlanks(bytes, line), 20));
    if (StartsWith(header, "[desktop ") || StartsWith(header, "[kde desktop entry]")) return false;
    const size_t end = bytes.find_first_of("\r\n", line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return true;
}

// ---------------------------------------------------------------- the list

struct TLookAtKind {
  std::vector<std::string_view> extensions;
  std::function<bool(const TByteSource&)> signature;
  // Whether a zip signature may stand in the file: only in the kinds whose
  // container is a zip package (which judge their own).
  bool zip_container = false;
};

std::function<bool(const TByteSource&)> Head(std::function<bool(const std::string&)> test) {
  return [test = std::move(test)](const TByteSource& content) { return test(content.Read(0, 64)); };
}

std::function<bool(const TByteSource&)> Boxes(std::vector<std::string_view> first) {
  return [first = std::move(first)](const TByteSource& content) { return IsoMediaBoxes(content, first); };
}

std::function<bool(const TByteSource&)> Compound(std::vector<std::string> streams) {
  return [streams = std::move(streams)](const TByteSource& c) { return IsCompoundDocument(c, streams); };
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
      // The ISO media kinds begin with their file type box; a QuickTime
      // film of the old kind may begin with its film, its data or a box
      // that only takes room.
      {{".m4a", ".mp4", ".m4v"}, Boxes({"ftyp"})},
      {{".mov"}, Boxes({"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"})},
      {{".wma", ".wmv", ".asf"}, Head(Asf)},
      // Video.
      {{".avi"}, Head([](const std::string& h) { return Riff(h, "AVI "); })},
      {{".mkv", ".webm"}, Head([](const std::string& h) { return StartsWith(h, "\x1A\x45\xDF\xA3"); })},
      {{".mpg", ".mpeg"}, Head(MpegStream)},
      // Office documents in their own containers, with their kind's part.
      {{".doc"}, Compound({"worddocument"})},
      {{".xls"}, Compound({"workbook", "book"})},
      {{".ppt"}, Compound({"powerpoint document"})},
      {{".docx"}, [](const TByteSource& c) { return IsOfficePackage(c, kWordPackage); }, true},
      {{".xlsx"}, [](const TByteSource& c) { return IsOfficePackage(c, kWorkbookPackage); }, true},
      {{".pptx"}, [](const TByteSource& c) { return IsOfficePackage(c, kPresentationPackage); }, true},
      {{".odt"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.text"); },
       true},
      {{".ods"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.spreadsheet"); },
       true},
      {{".odp"},
       [](const TByteSource& c) { return IsOpenDocument(c, "application/vnd.oasis.opendocument.presentation"); },
       true},
  };
  return kinds;
}

}  // namespace

bool IsLookAtContent(const std::string& file_name, const TByteSource& content) {
  const std::string ext = LowerCase(ExtractFileExt(file_name));
  if (ext.empty()) return false;
  for (const TLookAtKind& kind : Kinds())
    for (std::string_view e : kind.extensions)
      if (ext == e) return kind.signature(content) && (kind.zip_container || ZipSignatures(content).empty());
  return false;
}

bool IsLookAtFile(const std::string& linux_path) {
  TFileByteSource file(linux_path);
  return file.Good() && IsLookAtContent(linux_path, file);
}
