// The documents a reader looks at: each listed kind by its name and the
// signature of its content; programs in a document's clothes, macro kinds
// and kinds off the list are refused.
#include "platform/core/look_at_kinds.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

void Put16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A zip file of stored parts, in order.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string out, dir;
  for (const auto& [name, bytes] : parts) {
    const uint32_t at = static_cast<uint32_t>(out.size());
    std::string common;
    Put16(common, 20);  // version needed
    Put16(common, 0);   // flags
    Put16(common, 0);   // stored
    Put32(common, 0);   // time and date
    Put32(common, 0);   // crc (not checked here)
    Put32(common, static_cast<uint32_t>(bytes.size()));
    Put32(common, static_cast<uint32_t>(bytes.size()));
    Put16(common, static_cast<uint32_t>(name.size()));
    Put16(common, 0);  // extra
    out += std::string("PK\3\4", 4) + common + name + bytes;
    dir += std::string("PK\1\2", 4);
    Put16(dir, 20);
    dir += common;
    Put16(dir, 0);  // comment
    Put16(dir, 0);  // disk
    Put16(dir, 0);  // internal attributes
    Put32(dir, 0);  // external attributes
    Put32(dir, at);
    dir += name;
  }
  const uint32_t dir_at = static_cast<uint32_t>(out.size());
  out += dir + std::string("PK\5\6", 4);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put32(out, static_cast<uint32_t>(dir.size()));
  Put32(out, dir_at);
  Put16(out, 0);
  return out;
}

// A compound file: the header sector, then one directory sector holding
// the root entry and storages of the given names, then the stream bytes.
std::string CompoundFile(const std::vector<std::string>& storages, const std::string& stream = "") {
  std::string out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out.resize(512, '\0');
  out[30] = 9;  // 512-byte sectors
  std::string dir;
  auto entry = [&](const std::string& name, char type) {
    std::string e;
    for (char c : name) Put16(e, static_cast<unsigned char>(c));
    e.resize(64, '\0');
    Put16(e, static_cast<uint32_t>(2 * (name.size() + 1)));
    e.push_back(type);
    e.resize(128, '\0');
    dir += e;
  };
  entry("Root Entry", 5);
  entry("WordDocument", 2);
  for (const std::string& s : storages) entry(s, 1);
  dir.resize(512, '\0');
  return out + dir + stream;
}

const std::string kOdtType = "application/vnd.oasis.opendocument.text";

}  // namespace

TEST(LookAtKinds, OnlyListedKindsWithTheirSignature) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  const std::string jar = Zip({{"META-INF/MANIFEST.MF", "Main-Class: Run\n"}, {"Run.class", "\xCA\xFE\xBA\xBE"}});
  const std::string docx = Zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}});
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
      {"clip.mp4",
       std::string("\0\0\0\x18"
                   "ftypisom",
                   12),
       true},
      {"clip.webm", "\x1A\x45\xDF\xA3....", true},
      {"letter.doc", CompoundFile({"ObjectPool"}), true},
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
      {"letter.docx", CompoundFile({}), false},
      {"letter.odt", docx, false},
      {"letter.docx", Zip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}}), false},
      {"script.txt", "#!/bin/sh\nrm -rf ~\n", false},
      {"page.txt", "<html><script>alert(1)</script></html>", false},
      {"page2.txt", "Hello\n<!DOCTYPE html><p>x", false},
      {"launcher.txt", "# made by hand\n[Desktop Entry]\nType=Application\nExec=touch x\n", false},
      {"binary.txt", std::string("text\0with a zero", 16), false},
      {"rich.txt", "{\\rtf1 text}", false},
      {"empty.png", "", false},
      // Office documents with macros, controls or a packaged program.
      {"macro.doc", CompoundFile({"Macros"}), false},
      {"macro.xls", CompoundFile({"_VBA_PROJECT_CUR"}), false},
      {"package.doc", CompoundFile({"\x01Ole10Native"}), false},
      {"sheet.xls", CompoundFile({}, macro_sheet), false},
      {"show.ppt", CompoundFile({}, std::string("\x0F\0\xFF\x03\0\0\0\0", 8)), false},
      {"macro.docx",
       Zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "x"}, {"word/vbaProject.bin", "x"}}),
       false},
      {"control.docx",
       Zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "x"}, {"word/activeX/a.xml", "x"}}), false},
      {"macro.odt", Zip({{"mimetype", kOdtType}, {"Basic/Standard/Module1.xml", "x"}}), false},
      {"sneaky.docx", std::string("junk before ") + docx, false},
      // Kinds off the list, whatever their content.
      {"pic.eps", "%!PS-Adobe-3.0 EPSF-3.0\n", false},
      {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", false},
      {"page.htm", "<p>page</p>", false},
      {"macros.xla", CompoundFile({}), false},
      {"macros.xlm", CompoundFile({}), false},
      {"show.pps", CompoundFile({}), false},
      {"macro.docm", docx, false},
      {"readme", "plain words\n", false},
      {"notes.xyz", "plain words\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLookAtContent(c.name, TMemoryByteSource(c.bytes)), c.opened) << c.name;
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
}
