// The documents a reader looks at: each listed kind by its name and the
// signature of its content; programs in a document's clothes, macro kinds
// and kinds off the list are refused.
#include "platform/documents/look_at_kinds.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/document_bytes.h"
#include "tests/support/temp_dir.h"

using namespace document_bytes;

namespace {

const std::string kOdtType = "application/vnd.oasis.opendocument.text";
const std::string kFilm =
    Box("ftyp", std::string("isom\0\0\2\0isom", 12)) + Box("moov", "trak") + Box("mdat", "frames");

}  // namespace

TEST(LookAtKinds, OnlyListedKindsWithTheirSignature) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  const std::string docx = Docx();
  const std::string odt = Zip({{"mimetype", kOdtType}, {"content.xml", "<office:document-content/>"}});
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
      {"letter.docx", Docx({{"word/embeddings/Microsoft_Excel_Macro-Enabled_Worksheet.xlsm", Xlsx()}}), false},
      {"letter.docx", Docx({{"word/embeddings/sheet.xlsx", macro_book}}), false},
      {"letter.docx", Docx({{"word/embeddings/sheet.xlsx", Docx({{"word/embeddings/in.xlsx", macro_book}})}}),
       false},
      {"letter.docx", Docx({{"word/embeddings/old.xls", CompoundFile("Workbook", {"_VBA_PROJECT_CUR"})}}), false},
      {"letter.docx", Docx({{"word/embeddings/old.xls", CompoundFile("Workbook")}}), true},
      {"letter.docx", Docx({{"word/embeddings/tool.dat", jar}}), false},
      {"letter.docx", Docx({{"word/media/a.png", "\x89PNG" + jar}}), false},
      {"letter.docx", Zip({{"[Content_Types].xml", macro_types}, {"word/document.xml", "x"}}), false},
      {"letter.docx", Docx({}, "application/vnd.ms-word.document.macroEnabled.main+xml"), false},
      {"letter.docx",
       Docx({{"word/_rels/settings.xml.rels",
              "<Relationships><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/attachedTemplate\" Target=\"http://x/t.dotm\" "
              "TargetMode=\"External\"/></Relationships>"}}),
       false},
      {"letter.docx",
       Docx({{"word/_rels/document.xml.rels",
              "<Relationships><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/hyperlink\" Target=\"http://x/\" "
              "TargetMode=\"External\"/></Relationships>"}}),
       true},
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
  EXPECT_TRUE(IsLookAtFile(file("letter.odt", Zip({{"mimetype", kOdtType}, {"content.xml", "x"}}))));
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
