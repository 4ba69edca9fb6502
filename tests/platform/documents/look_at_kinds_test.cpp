// The documents a reader looks at: each listed kind by its name and the
// signature of its content; programs in a document's clothes, macro kinds
// and kinds off the list are refused.
#include "platform/documents/look_at_kinds.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/documents/office_documents.h"
#include "tests/support/document_bytes.h"
#include "tests/support/temp_dir.h"

using namespace document_bytes;

namespace {

const std::string kFilm =
    Box("ftyp", std::string("isom\0\0\2\0isom", 12)) + Box("moov", "trak") + Box("mdat", "frames");

std::string Jar() {
  return Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
}

// A Java archive with fields an archive opener does not look at: its parts'
// versions past any known one, its end record naming another disk.
std::string OddJar() {
  std::string jar = Jar();
  for (size_t at = jar.find("PK\3\4"); at != std::string::npos; at = jar.find("PK\3\4", at + 1)) jar[at + 4] = 100;
  const size_t end = jar.rfind("PK\5\6");
  jar[end + 4] = 1;
  jar[end + 6] = 1;
  return jar;
}

// The directory and end record of OddJar() alone: what an opener reads
// from a file's end.
std::string OddJarDirectory() {
  const std::string jar = OddJar();
  return jar.substr(jar.find(std::string("PK\1\2", 4)));
}

// Bytes of any size, zeros but where pieces are laid, counting what is
// read; past a bound they read as nothing, so that a check that reads
// everything ends soon.
class TSparseBytes : public TByteSource {
 public:
  TSparseBytes(int64_t size, std::vector<std::pair<int64_t, std::string>> pieces)
      : size_(size), pieces_(std::move(pieces)) {}
  int64_t Size() const override { return size_; }
  std::string Read(int64_t at, size_t n) const override {
    if (at < 0 || at >= size_ || read_ > (int64_t{64} << 20)) return "";
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_ - at));
    read_ += static_cast<int64_t>(n);
    std::string out(n, '\0');
    for (const auto& [from, bytes] : pieces_)
      for (size_t i = 0; i < bytes.size(); ++i)
        if (from + static_cast<int64_t>(i) >= at && from + static_cast<int64_t>(i) < at + static_cast<int64_t>(n))
          out[static_cast<size_t>(from + static_cast<int64_t>(i) - at)] = bytes[i];
    return out;
  }
  int64_t BytesRead() const { return read_; }

 private:
  int64_t size_;
  std::vector<std::pair<int64_t, std::string>> pieces_;
  mutable int64_t read_ = 0;
};

}  // namespace

TEST(LookAtKinds, OnlyListedKindsWithTheirSignature) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  const std::string docx = Docx();
  const std::string odt = Odt();
  // A sheet record naming a macro sheet: record 0x85, 8 bytes, kind 1.
  const std::string macro_sheet = std::string("\x85\0\x08\0\0\0\0\0\0\x01\0\0", 12);
  struct Case {
    const char* name;
    std::string bytes;
    bool opened;
  } cases[] = {
      // Each kind with its signature.
      {"picture.png", png, true},
      {"photo.JPG", "\xFF\xD8\xFF\xE0 JFIF", true},
      {"anim.gif", "GIF89a....", true},
      {"old.bmp", "BM......", true},
      {"new.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
      {"notes.txt", "plain words\r\nand more\r\n", true},
      {"table.csv", "a,b\n1,2\n", true},
      {"report.pdf", "%PDF-1.4\n", true},
      {"song.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true},
      {"song.mp3", std::string("ID3\x04\0\0\0\0\0\0", 10), true},
      {"tune.mid", std::string("MThd\0\0\0\x06", 8), true},
      {"clip.avi", std::string("RIFF\x24\0\0\0AVI LIST", 16), true},
      {"clip.mp4", kFilm, true},
      {"clip.webm", "\x1A\x45\xDF\xA3....", true},
      {"letter.doc", CompoundFile("WordDocument", {"ObjectPool"}), true},
      {"letter.docx", docx, true},
      {"letter.odt", odt, true},
      // A name of a listed kind over other content.
      {"picture.png", "GIF89a....", false},
      {"report.pdf", "plain words\n", false},
      {"tool.docx", jar, false},
      {"tool.odt", jar, false},
      {"tool.pdf", jar, false},
      {"tool.txt", jar, false},
      {"letter.doc", jar, false},
      {"letter.docx", CompoundFile("WordDocument"), false},
      {"letter.odt", docx, false},
      {"letter.docx", Xlsx(), false},
      {"script.txt", "#!/bin/sh\nrm -rf ~\n", false},
      {"page.txt", "<html><script>alert(1)</script></html>", false},
      {"page2.txt", "Hello\n<!DOCTYPE html><p>x", false},
      {"launcher.txt", "# made by hand\n[Desktop Entry]\nType=Application\nExec=touch x\n", false},
      {"binary.txt", std::string("text\0with a zero", 16), false},
      {"rich.txt", "{\\rtf1 text}", false},
      {"empty.png", "", false},
      // Office documents with macros, controls or a packaged program.
      {"macro.doc", CompoundFile("WordDocument", {"Macros"}), false},
      {"macro.xls", CompoundFile("Workbook", {"_VBA_PROJECT_CUR"}), false},
      {"package.doc", CompoundFile("WordDocument", {"\x01Ole10Native"}), false},
      {"sheet.xls", CompoundFile("Workbook", {}, macro_sheet), false},
      {"show.ppt", CompoundFile("PowerPoint Document", {}, std::string("\x0F\0\xFF\x03\0\0\0\0", 8)), false},
      {"macro.docx", Docx({{"word/vbaProject.bin", "x"}}), false},
      {"control.docx", Docx({{"word/activeX/a.xml", "x"}}), false},
      {"macro.odt", Zip({{"mimetype", kOdtType}, {"Basic/Standard/Module1.xml", "x"}}), false},
      {"sneaky.docx", std::string("junk before ") + docx, false},
      // Kinds off the list, whatever their content.
      {"pic.eps", "%!PS-Adobe-3.0 EPSF-3.0\n", false},
      {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", false},
      {"page.htm", "<p>page</p>", false},
      {"macros.xla", CompoundFile("Workbook"), false},
      {"macros.xlm", CompoundFile("Workbook"), false},
      {"show.pps", CompoundFile("PowerPoint Document"), false},
      {"macro.docm", docx, false},
      {"readme", "plain words\n", false},
      {"notes.xyz", "plain words\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLookAtContent(c.name, TMemoryByteSource(c.bytes)), c.opened) << c.name;
  }
}

// A container kind is judged by its whole structure, not its first bytes:
// films are boxes from the first byte to the last, the old office kinds
// hold their kind's stream, the open ones their kind's main part with its
// own type and nothing that runs, embedded documents included; and a zip or
// Java archive stands nowhere but in a zip package's own places.
// One look decodes within one bound, whatever kinds an embedded package is
// read as: a package naming the main parts of two kinds, the first with
// another kind's type, is read as each in turn, and what the first reading
// decoded counts too. Its long list of content types, read twice, takes
// more than a bound that holds everything else and the list once.
TEST(LookAtKinds, OneLookDecodesWithinOneBound) {
  const std::string types = ContentTypes("word/document.xml", kXlsxType,
                                         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + kXlsxType +
                                             "\"/>" + std::string(10000, ' '));
  const std::string inner =
      Zip({{"[Content_Types].xml", types}, {"word/document.xml", WordDocument()}, {"xl/workbook.xml", "<workbook/>"}});
  const std::string outer = Docx({{"word/embeddings/inner.xlsx", inner}});
  const TMemoryByteSource content(outer);
  EXPECT_TRUE(IsOfficePackage(content, kWordPackage));
  // The outer package's small parts (under 2,000 bytes), the inner one's
  // bytes and its list once fit in the first bound, not the list twice.
  EXPECT_FALSE(IsOfficePackage(content, kWordPackage, inner.size() + types.size() + 2000));
  EXPECT_TRUE(IsOfficePackage(content, kWordPackage, inner.size() + 2 * types.size() + 2000));
}

TEST(LookAtKinds, ContainersAreWhatTheirNameSaysThroughout) {
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  std::string wide_jar = jar;  // its header's version and flags spell "wide"
  wide_jar.replace(4, 4, "wide");
  const std::string macro_book = Xlsx({{"xl/vbaProject.bin", "x"}});
  const std::string macro_types = ContentTypes("word/document.xml", kDocxType,
                                               "<Override PartName=\"/word/embeddings/x.xlsx\" "
                                               "ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.12\"/>");
  struct Case {
    const char* name;
    std::string bytes;
    bool opened;
  } cases[] = {
      // Films.
      {"clip.m4a", kFilm, true},
      {"clip.mov", Box("wide", "") + Box("mdat", "frames") + Box("moov", "trak"), true},
      {"clip.mp4", kFilm.substr(0, kFilm.size() - 14) + std::string("\0\0\0\0mdat", 8) + "to the end", true},
      {"clip.mp4", wide_jar, false},
      {"clip.mov", wide_jar, false},
      {"clip.m4a", wide_jar, false},
      {"clip.mp4", Box("wide", "") + Box("mdat", "frames"), false},  // not begun by its file type
      {"clip.mp4", kFilm + "x", false},
      {"clip.mp4", kFilm.substr(0, kFilm.size() - 1), false},
      {"clip.mp4", Box("ftyp", "isom") + Box("mo\x01v", "trak"), false},
      {"clip.mp4", kFilm + Box("free", jar), false},
      // A zip behind other kinds' first bytes.
      {"photo.jpg", "\xFF\xD8\xFF\xE0 JFIF" + jar, false},
      {"anim.gif", "GIF89a...." + jar, false},
      {"report.pdf", "%PDF-1.4\n" + jar, false},
      {"song.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + jar, false},
      {"song.mp3", std::string("ID3\x04\0\0\0\0\0\0", 10) + jar.substr(0, 40), false},
      {"photo.jpg", "\xFF\xD8\xFF\xE0 PK\3\4 in the picture's data", true},
      // The old office kinds: their own stream, no zip inside.
      {"book.xls", CompoundFile("Workbook"), true},
      {"book.xls", CompoundFile("Book"), true},
      {"show.ppt", CompoundFile("PowerPoint Document"), true},
      {"letter.doc", CompoundFile("Workbook"), false},
      {"book.xls", CompoundFile("WordDocument"), false},
      {"show.ppt", CompoundFile("", {"PowerPoint Document"}), false},  // a storage, not the stream
      {"letter.doc", CompoundFile("WordDocument", {"ObjectPool"}, Docx()), false},
      {"letter.doc", CompoundFile("WordDocument").substr(0, 1000), false},
      // The open kinds.
      {"letter.docx", Docx({{"word/embeddings/sheet.xlsx", Xlsx()}}), true},
      {"letter.docx", Docx({{"word/media/a.png", "\x89PNG"}}), true},
      // A picture that deflating could not make smaller: stored blocks
      // longer than what is read to decode a part's first bytes.
      {"letter.docx",
       Zip({{"[Content_Types].xml", ContentTypes("word/document.xml", kDocxType)},
            {"word/document.xml", WordDocument()},
            {"word/media/photo.jpg", "\xFF\xD8\xFF" + std::string(70000, 'j')}},
           {"word/media/photo.jpg"}),
       true},
      {"letter.docx", Docx({{"word/embeddings/Microsoft_Excel_Macro-Enabled_Worksheet.xlsm", Xlsx()}}), false},
      {"letter.docx", Docx({{"word/embeddings/sheet.xlsx", macro_book}}), false},
      {"letter.docx", Docx({{"word/embeddings/sheet.xlsx", Docx({{"word/embeddings/in.xlsx", macro_book}})}}),
       false},
      {"letter.docx", Docx({{"word/embeddings/old.xls", CompoundFile("Workbook", {"_VBA_PROJECT_CUR"})}}), false},
      {"letter.docx", Docx({{"word/embeddings/old.xls", CompoundFile("Workbook")}}), true},
      {"letter.docx", Docx({{"word/embeddings/tool.dat", jar}}), false},
      {"letter.docx", Docx({{"word/media/a.png", "\x89PNG" + jar}}), false},
      {"letter.docx", Zip({{"[Content_Types].xml", macro_types}, {"word/document.xml", WordDocument()}}), false},
      {"letter.docx", Docx({}, "application/vnd.ms-word.document.macroEnabled.main+xml"), false},
      {"letter.docx",
       Docx({{"word/_rels/settings.xml.rels",
              "<Relationships><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/attachedTemplate\" Target=\"http://x/t.dotm\" "
              "TargetMode=\"External\"/></Relationships>"}}),
       false},
      // Nothing leaves the package, not even a link to a web address.
      {"letter.docx",
       Docx({{"word/_rels/document.xml.rels",
              "<Relationships><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/hyperlink\" Target=\"http://x/\" "
              "TargetMode=\"External\"/></Relationships>"}}),
       false},
      {"letter.docx", Docx() + jar, false},
      {"letter.docx", Docx({{"word/document.xml", "twice"}}), false},
      {"letter.odt", Zip({{"mimetype", kOdtType}, {"Object 1", CompoundFile("WordDocument")}}), true},
      {"letter.odt", Zip({{"mimetype", kOdtType}, {"Object 1", CompoundFile("WordDocument", {"Macros"})}}), false},
      {"letter.odt", Zip({{"mimetype", kOdtType}, {"Object 2", macro_book}}), false},
      // Text after byte-order marks.
      {"launcher.txt", "\xEF\xBB\xBF[Desktop Entry]\nType=Application\nExec=touch x\n", false},
      {"launcher.txt", "notes\n \xEF\xBB\xBF\t[desktop entry]\nExec=touch x\n", false},
      {"launcher.txt", "[KDE Desktop Entry]\nExec=touch x\n", false},
      {"script.txt", "\xEF\xBB\xBF\xEF\xBB\xBF\n#!/bin/sh\nrm -rf ~\n", false},
      {"page.txt", "\xEF\xBB\xBF<p>page</p>", false},
      {"notes.txt", "\xEF\xBB\xBFplain words; see [Desktop Entry] in the manual\n", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLookAtContent(c.name, TMemoryByteSource(c.bytes)), c.opened) << c.name << " " << c.bytes.size();
  }
}

// The same rule on files: what is read from disk is what is judged.
TEST(LookAtKinds, FilesAreJudgedByTheirOwnBytes) {
  TestTempDir dir("fvlookatkinds");
  auto file = [&](const std::string& name, const std::string& bytes) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  EXPECT_TRUE(IsLookAtFile(file("letter.odt", Odt())));
  EXPECT_FALSE(IsLookAtFile(file("tool.docx", Zip({{"META-INF/MANIFEST.MF", "x"}, {"A.class", "x"}}))));
  // A long text with a zero past what is looked at is still text; one in
  // the first part is not.
  EXPECT_TRUE(IsLookAtFile(file("long.txt", std::string(2 << 20, 'a') + std::string(1, '\0'))));
  EXPECT_FALSE(IsLookAtFile(file("zero.txt", std::string(1000, 'a') + std::string(1, '\0'))));
  EXPECT_FALSE(IsLookAtFile(dir.Path() + "/missing.txt"));
  // Packages as a zip library writes them, their parts deflated: a letter,
  // and one whose content types name a macro project.
  EXPECT_TRUE(IsLookAtFile(FV_DOCUMENTS_TEST_DATA "/letter.docx"));
  EXPECT_FALSE(IsLookAtFile(FV_DOCUMENTS_TEST_DATA "/macros.docx"));
  // A film whose Java archive lies beyond the first megabytes.
  const std::string big_film = kFilm + Box("mdat", std::string(3 << 20, 'f'));
  EXPECT_TRUE(IsLookAtFile(file("big.mp4", big_film)));
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  EXPECT_FALSE(IsLookAtFile(file("jar.mp4", kFilm + Box("mdat", std::string(3 << 20, 'f') + jar))));
}

// An archive opener finds a zip or Java archive by its end record and
// directory in the file's last 64 KB, and takes a part's header at the
// first byte, whatever their version or disk fields say: a file of a kind
// that is no zip holding one there is refused. A zip's records elsewhere in
// a film are film data no opener looks at. The office packages are read
// through the end record an opener finds.
TEST(LookAtKinds, ZipRecordsAsAnArchiveOpenerFindsThem) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  const std::string padding(70000, 'f');
  // A word processing package whose end record's comment holds a Java
  // archive's directory and end record (a few bytes before the file's end,
  // where an opener still takes it).
  std::string docx_with_jar = Docx();
  const std::string directory = OddJarDirectory() + "..";
  docx_with_jar[docx_with_jar.size() - 2] = static_cast<char>(directory.size() & 0xFF);
  docx_with_jar[docx_with_jar.size() - 1] = static_cast<char>(directory.size() >> 8);
  docx_with_jar += directory;
  struct Case {
    const char* name;
    std::string bytes;
    bool opened;
  } cases[] = {
      {"picture.png", png + OddJar(), false},
      {"anim.gif", "GIF89a...." + OddJarDirectory(), false},
      {"anim.gif", std::string("GIF89a....PK\1\2", 14) + std::string(40, 'x'), false},
      {"clip.mp4", kFilm + Box("free", OddJar()), false},
      {"clip.mov", Box("wide", "") + Box("mdat", "frames" + OddJarDirectory()), false},
      {"letter.docx", docx_with_jar, false},
      {"clip.mp4", kFilm + Box("mdat", padding + Jar() + padding), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLookAtContent(c.name, TMemoryByteSource(c.bytes)), c.opened) << c.name;
  }
}

// The check reads headers and the file's tail, never the whole file: what
// it reads does not grow with the file's size.
TEST(LookAtKinds, ReadsHeadersAndTailNeverTheWholeFile) {
  constexpr int64_t kGiB = int64_t{1} << 30;
  constexpr int64_t kBound = 1 << 20;
  // An 8 GB film: its file type, and its data to the end in a box of
  // 64-bit size.
  std::string mdat("\0\0\0\1mdat", 8);
  for (int shift = 56; shift >= 0; shift -= 8)
    mdat.push_back(static_cast<char>(((8 * kGiB - 12) >> shift) & 0xFF));
  const std::string ftyp = Box("ftyp", "isom");
  // One box from the first byte to the last whose size spells a zip part's
  // header, with a Java archive's directory at the end.
  const int64_t pk_size = 0x504B0304;
  const std::string directory = OddJarDirectory();
  // A word processing package holding a picture of 16 MB, stored.
  const std::string docx = Docx({{"word/media/big.png", "\x89PNG" + std::string(16 << 20, 'p')}});
  struct Case {
    const char* name;
    TSparseBytes bytes;
    bool opened;
  } cases[] = {
      {"film.mp4", TSparseBytes(8 * kGiB, {{0, ftyp}, {12, mdat}}), true},
      {"film.mov", TSparseBytes(8 * kGiB, {{0, ftyp}, {12, mdat}}), true},
      {"film.mp4", TSparseBytes(pk_size, {{0, std::string("PK\3\4ftypisom", 12)}, {pk_size - 200, directory}}),
       false},
      {"film.mp4", TSparseBytes(pk_size, {{0, std::string("PK\3\4ftypisom", 12)}}), false},
      {"letter.docx", TSparseBytes(static_cast<int64_t>(docx.size()), {{0, docx}}), true},
      {"letter.doc", TSparseBytes(8 * kGiB, {{0, CompoundFile("WordDocument")}}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLookAtContent(c.name, c.bytes), c.opened) << c.name;
    EXPECT_LE(c.bytes.BytesRead(), kBound) << c.name;
  }
}
