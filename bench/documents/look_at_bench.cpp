// Times the document check on files that used to make it slow: it reads
// headers and the file's tail, so its time does not grow with the size.
//  - an 8 GB film (its file type, then its data to the end);
//  - a 1.3 GB film whose one box's size spells a zip part's header, with a
//    Java archive's directory at its end;
//  - a film of about a million boxes, the most the check walks;
//  - a 4 GB word processing package whose last part, a film, is stored;
//  - the largest compound file looked at (256 MB), and one past it (8 GB);
//  - an open document whose content is the longest XML part read (64 MB);
//  - a word processing package holding packages three deep that each name
//    the main part of every office kind, the innermost ending in a field
//    that takes text from elsewhere: each is read once for each kind, all
//    within the one bound of what a check decodes.
// The files are sparse, made in a temporary folder and removed at the end.
// Prints one line per file with the check's answer and the time of one
// check in seconds: look_at_bench [--times N]
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/byte_order.h"
#include "platform/documents/look_at_kinds.h"
#include "tests/support/document_bytes.h"

using namespace document_bytes;

namespace {

// A sparse file of the size with the pieces written at their offsets.
bool Sparse(const std::string& path, int64_t size, const std::vector<std::pair<int64_t, std::string>>& pieces) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, size) == 0;
  for (const auto& [at, bytes] : pieces)
    ok = ok && ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

std::string Be64(int64_t v) {
  std::string out;
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
  return out;
}

// A word processing package whose last part, stored, is size bytes long:
// its bytes before that part's data, and those after it.
std::pair<std::string, std::string> PackageAround(uint32_t size) {
  const std::string name = "word/media/film.mp4";
  const std::string small = Docx();
  // The small package's parts, then the big one's header; the directory
  // gets its entry and the end record its count and place.
  const size_t dir_at = Le32(small, small.size() - 6);
  std::string head = small.substr(0, dir_at);
  std::string entry;
  Put16(entry, 20);
  Put16(entry, 0);
  Put16(entry, 0);
  Put32(entry, 0);
  Put32(entry, 0);
  Put32(entry, size);
  Put32(entry, size);
  Put16(entry, static_cast<uint32_t>(name.size()));
  Put16(entry, 0);
  const uint32_t big_at = static_cast<uint32_t>(head.size());
  head += std::string("PK\3\4", 4) + entry + name;
  std::string dir = small.substr(dir_at, small.size() - 22 - dir_at) + std::string("PK\1\2", 4);
  Put16(dir, 20);
  dir += entry;
  Put16(dir, 0);
  Put16(dir, 0);
  Put16(dir, 0);
  Put32(dir, 0);
  Put32(dir, big_at);
  dir += name;
  const uint32_t parts = Le16(small, small.size() - 12) + 1;
  std::string tail = dir + std::string("PK\5\6", 4);
  Put16(tail, 0);
  Put16(tail, 0);
  Put16(tail, parts);
  Put16(tail, parts);
  Put32(tail, static_cast<uint32_t>(dir.size()));
  Put32(tail, static_cast<uint32_t>(head.size()) + size);
  Put16(tail, 0);
  return {head, tail};
}

// A package naming the main part of every office kind, each given its
// kind's type, with the more parts after them.
std::string EveryKindPackage(const TParts& more) {
  const std::string others =
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + kXlsxType +
      "\"/><Override PartName=\"/ppt/presentation.xml\" ContentType=\""
      "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>";
  TParts parts = {{"[Content_Types].xml", ContentTypes("word/document.xml", kDocxType, others)},
                  {"word/document.xml", WordDocument()},
                  {"xl/workbook.xml", "<workbook/>"},
                  {"ppt/presentation.xml", "<presentation/>"}};
  parts.insert(parts.end(), more.begin(), more.end());
  return Zip(parts);
}

// EveryKindPackage three deep in a word processing package; the innermost
// holds a text part of about 28 MB ending in an INCLUDETEXT field.
std::string NestedPackages() {
  std::string body;
  while (body.size() < (28 << 20)) body += "<w:p><w:r><w:t>A line of the book.</w:t></w:r></w:p>";
  std::string package =
      EveryKindPackage({{"word/text.xml", WordDocument(body + "<w:fldSimple w:instr=\"INCLUDETEXT x\"/>")}});
  for (int level = 0; level < 2; ++level) package = EveryKindPackage({{"word/embeddings/inner.docx", package}});
  return Docx({{"word/embeddings/outer.docx", package}});
}

}  // namespace

int main(int argc, char** argv) {
  int times = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--times") == 0) times = std::atoi(argv[i + 1]);
  char tmpl[] = "/tmp/fvlookatXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  const std::string dir = tmpl;
  constexpr int64_t kGiB = int64_t{1} << 30;
  const std::string ftyp = Box("ftyp", "isom");
  std::string boxes = ftyp;
  for (int i = 0; i < (1 << 20) - 2; ++i) boxes += Box("free", "");
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  // Its end record names another disk, which an archive opener ignores.
  std::string jar_directory = jar.substr(jar.find(std::string("PK\1\2", 4)));
  jar_directory[jar_directory.size() - 18] = 1;
  const uint32_t film_part = 0xF0000000;
  const auto [package_head, package_tail] = PackageAround(film_part);
  const std::string compound = CompoundFile("WordDocument");
  std::string paragraphs;
  while (paragraphs.size() < (63 << 20))
    paragraphs += "<text:p>A line of the book, with <text:span>a span</text:span>.</text:p>";
  const std::string odt = Odt({}, OdtContent(paragraphs));
  const std::string nested = NestedPackages();
  struct File {
    const char* name;
    int64_t size;
    std::vector<std::pair<int64_t, std::string>> pieces;
  } files[] = {
      {"film.mp4", 8 * kGiB, {{0, ftyp}, {12, std::string("\0\0\0\1mdat", 8) + Be64(8 * kGiB - 12)}}},
      {"pk.mp4", 0x504B0304, {{0, std::string("PK\3\4ftypisom", 12)}, {0x504B0304 - 200, jar_directory}}},
      {"boxes.mp4", static_cast<int64_t>(boxes.size()), {{0, boxes}}},
      {"letter.docx",
       static_cast<int64_t>(package_head.size() + film_part + package_tail.size()),
       {{0, package_head}, {static_cast<int64_t>(package_head.size()) + film_part, package_tail}}},
      {"largest.doc", int64_t{256} << 20, {{0, compound}}},
      {"huge.doc", 8 * kGiB, {{0, compound}}},
      {"long.odt", static_cast<int64_t>(odt.size()), {{0, odt}}},
      {"nested.docx", static_cast<int64_t>(nested.size()), {{0, nested}}},
  };
  for (const File& f : files) {
    const std::string path = dir + "/" + f.name;
    if (!Sparse(path, f.size, f.pieces)) {
      std::printf("%s: cannot be written\n", f.name);
      continue;
    }
    bool opened = false;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) opened = IsLookAtFile(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / times;
    std::printf("%-12s %6.2f GB  %-8s %.4f s\n", f.name, static_cast<double>(f.size) / kGiB,
                opened ? "opened" : "refused", seconds);
    std::filesystem::remove(path);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
