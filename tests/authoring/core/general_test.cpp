/*
 * Checks the general helpers: numbered message texts, path and number formatting, the not-found
 * message box, copyFile, and compressToDat with datName, which pack one file into a ".dat" archive
 * beside its destination. Copies are compared byte for byte across several sizes, failing paths, a
 * write cut short by a file size limit, and a source named again as its own destination.
 */
#include "authoring/core/general.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "authoring/core/string_table.h"
#include "test_support.h"
#include "tests/support/file_size_limit.h"

using namespace authtest;

TEST(StringTable, TextsByNumberWordForWord) {
  EXPECT_EQ(loadResString(1), "File: ");
  EXPECT_EQ(loadResString(2), " not found.");
  EXPECT_EQ(loadResString(16), "Successful compilation.  Do you wish to open your publication with FVViewer to test it?");
  EXPECT_EQ(loadResString(182), "Do you want continue the compilation?");
  EXPECT_EQ(loadResString(221), "You must specify a single directory name (E.g.: IMAGES)");
  // Ids with no entry, and negative ids, give an empty text; every text up to id 999 stays within
  // 255 characters.
  EXPECT_EQ(loadResString(3), "");  // no such entry
  EXPECT_EQ(loadResString(-1), "");
  for (int id = 0; id < 1000; ++id) EXPECT_LE(loadResString(id).size(), 255u);
}

TEST(GeneralRoutines, PathAndTextHelpers) {
  // The whole path comes back lower case, and a dot in a folder name is not taken as an extension,
  // so a book without one simply gains ".dat".
  EXPECT_EQ(changeExt("C:\\Dir\\Book.HTZ", ".dat"), "c:\\dir\\book.dat");
  EXPECT_EQ(changeExt("c:\\dir.x\\book", ".dat"), "c:\\dir.x\\book.dat");
  // Only blanks in the file name change; the folder "my books" keeps its blank.
  EXPECT_EQ(blanksToUnderscores("c:\\my books\\my book.htz"), "c:\\my books\\my_book.htz");
  EXPECT_EQ(blanksToUnderscores("my book"), "my_book");
  EXPECT_EQ(addBackslash(""), "\\");
  EXPECT_EQ(addBackslash("c:\\a"), "c:\\a\\");
  EXPECT_EQ(addBackslash("c:\\a\\"), "c:\\a\\");
  std::string p = "c:\\a\\";
  // A second removal leaves the path as the first removal left it.
  removeBackslash(p);
  EXPECT_EQ(p, "c:\\a");
  removeBackslash(p);
  EXPECT_EQ(p, "c:\\a");
  // Dots split the digits into groups of three from the right: 1234567 gives 1.234.567, while 999
  // stays ungrouped.
  const std::pair<int64_t, const char*> thousands[] = {
      {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {100000, "100.000"}};
  for (const auto& [v, s] : thousands) EXPECT_EQ(formatThousands(v), s) << v;
  EXPECT_TRUE(isHtmlFile("a.HTM"));
  EXPECT_TRUE(isHtmlFile("a.html"));
  EXPECT_FALSE(isHtmlFile("a.htmx"));
  EXPECT_FALSE(isHtmlFile("a.txt"));
}

TEST(GeneralRoutines, NotFoundMessage) {
  ScriptedHost host;
  fileNotFoundMessage(host, "c:\\x.htm");
  ASSERT_EQ(host.messages.size(), 1u);
  // The drive-letter path is shown as "/x.htm", and a carriage return separates it from string 2.
  EXPECT_EQ(host.messages[0].text, "File: /x.htm\r not found.");
  EXPECT_EQ(host.messages[0].kind, TMsgKind::Error);
}

TEST(GeneralRoutines, CopyFileWholeBlocksAndSizes) {
  TempDir dir;
  // The sizes are empty, one byte short of 8192, exactly 8192, and 20000, a size above two runs of
  // 8192.
  for (size_t size : {size_t{0}, size_t{8191}, size_t{8192}, size_t{20000}}) {
    std::string bytes(size, '\0');
    // The byte pattern varies with position, so a dropped, repeated or shifted block fails the
    // comparison.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    WriteFile(dir.Path() + "src.bin", bytes);
    ASSERT_TRUE(copyFile(dir.Path() + "src.bin", dir.Path() + "dst.bin"));
    EXPECT_EQ(ReadFile(dir.Path() + "dst.bin"), bytes) << size;
  }
  // A missing source fails without creating the destination, and a destination in a missing folder
  // fails as well.
  EXPECT_FALSE(copyFile(dir.Path() + "missing.bin", dir.Path() + "dst2.bin"));
  EXPECT_FALSE(FileExists(dir.Path() + "dst2.bin"));
  EXPECT_FALSE(copyFile(dir.Path() + "src.bin", dir.Path() + "no/such/dir/dst.bin"));
}

// A copy that cannot be written completely (the file size limit stops it
// part way) reports failure and leaves no partial file behind.
TEST(GeneralRoutines, CopyFileRemovesPartialCopy) {
  TempDir dir;
  WriteFile(dir.Path() + "big.bin", std::string(50000, 'x'));
  // The child runs under a 20000-byte file size limit against a 50000-byte source, and it reports
  // 0 only when copyFile failed and copy.bin is gone.
  const TProgramRun run = RunUnderFileSizeLimit(20000, [&](std::string&) {
    bool ok = copyFile(dir.Path() + "big.bin", dir.Path() + "copy.bin");
    bool left = FileExists(dir.Path() + "copy.bin");
    return ok ? 1 : left ? 2 : 0;
  });
  EXPECT_EQ(run.status, 0) << "1: reported success, 2: partial copy left";
}

TEST(GeneralRoutines, CompressToDatStoresTheFileNameAlone) {
  TempDir prog, disk;
  WriteFile(prog.Path() + "FVVIEWER.EXE", std::string(3000, 'v') + "end");
  TArchiver archiver;
  archiver.Key = kSystemKey;
  // The destination "FVVIEWER.EXE" yields the archive "FVVIEWER.dat"; the 3000 repeated bytes
  // compress, so the member uses cmLZH, and the archiver's target path is left empty.
  ASSERT_TRUE(compressToDat(archiver, prog.Path(), "FVVIEWER.EXE", disk.Path() + "FVVIEWER.EXE"));
  EXPECT_EQ(archiver.TargetPath(), "");
  TStringList names(true);
  archiver.ScanArchiveFile(disk.Path() + "FVVIEWER.dat", names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names[0], "FVVIEWER.EXE");
  EXPECT_EQ(static_cast<TCompressedFileInfo*>(names.Objects(0))->Method, cmLZH);
  TMemoryStream back;
  ASSERT_TRUE(expandMember(archiver, disk.Path() + "FVVIEWER.dat", back, "FVVIEWER.EXE"));
  EXPECT_EQ(back.ToString(), std::string(3000, 'v') + "end");
}

// Copying a file onto itself would empty it: refused, the file kept, in
// whichever form each name is given (Linux path, stored path, a hard link).
TEST(GeneralRoutines, CopyFileRefusesTheSameFile) {
  TempDir dir;
  const std::string bytes(10000, 'k');
  WriteFile(dir.Path() + "Book.htz", bytes);
  // A hard link gives the same file a second name, so the refusal cannot rest on comparing path
  // text alone.
  ASSERT_EQ(::link((dir.Path() + "Book.htz").c_str(), (dir.Path() + "alias.htz").c_str()), 0);
  const std::string linux_path = dir.Path() + "Book.htz";
  const std::string stored = StoredPath(linux_path);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {linux_path, linux_path}, {stored, linux_path}, {linux_path, stored}, {linux_path, dir.Path() + "alias.htz"}};
  for (const auto& [from, to] : cases) {
    EXPECT_FALSE(copyFile(from, to)) << from << " -> " << to;
    EXPECT_EQ(ReadFile(linux_path), bytes) << from << " -> " << to;
  }
}

// The ".dat" name replaces the extension (not the last four characters),
// keeps the case, and appends ".dat" to a name without one.
TEST(GeneralRoutines, DatNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a:\\FVVIEWER.EXE", "a:\\FVVIEWER.dat"}, {"/disk/fvviewer", "/disk/fvviewer.dat"},
      {"/disk/setup.v2.exe", "/disk/setup.v2.dat"}, {"/my.dir/fvviewer", "/my.dir/fvviewer.dat"},
      {"c:\\x\\picdec32.dll", "c:\\x\\picdec32.dat"}};
  // Each destination maps to its ".dat" name: setup.v2.exe loses only ".exe", and
  // "/my.dir/fvviewer" counts as having no extension because its dot lies in a folder name.
  for (const auto& [dest, want] : cases) EXPECT_EQ(datName(dest), want) << dest;
}

// Input that coding would make larger is stored; an older ".dat" of that
// name is replaced, not merged; a source that is that very ".dat" file is
// read whole before it is replaced; nothing else is left in the folder.
TEST(GeneralRoutines, CompressToDatStoresIncompressibleFilesAndReplaces) {
  TempDir prog, disk;
  // A linear congruential sequence, taking the top byte of each step, gives 6000 bytes that do not
  // compress, so the member is expected to be stored with cmNone.
  std::string noise(6000, '\0');
  uint32_t x = 12345;
  for (auto& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  WriteFile(prog.Path() + "fvviewer", noise);
  // An unrelated file already sits at fvviewer.dat and must be replaced whole.
  WriteFile(disk.Path() + "fvviewer.dat", "an older archive");
  TArchiver archiver;
  archiver.Key = kSystemKey;
  ASSERT_TRUE(compressToDat(archiver, prog.Path(), "fvviewer", disk.Path() + "fvviewer"));
  TStringList names(true);
  archiver.ScanArchiveFile(disk.Path() + "fvviewer.dat", names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names[0], "fvviewer");
  EXPECT_EQ(static_cast<TCompressedFileInfo*>(names.Objects(0))->Method, cmNone);
  TMemoryStream back;
  expandMember(archiver, disk.Path() + "fvviewer.dat", back, "fvviewer");
  EXPECT_EQ(back.ToString(), noise);
  // The folder holds a single entry, the new fvviewer.dat.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()), {}), 1);

  // The source is the destination's ".dat" itself.
  WriteFile(disk.Path() + "book.dat", std::string(4000, 'b'));
  // The destination book.htz maps to book.dat, which is the source itself; its 4000 bytes must
  // survive as the member, and the folder then holds fvviewer.dat and book.dat.
  ASSERT_TRUE(compressToDat(archiver, disk.Path(), "book.dat", disk.Path() + "book.htz"));
  TMemoryStream again;
  expandMember(archiver, disk.Path() + "book.dat", again, "book.dat");
  EXPECT_EQ(again.ToString(), std::string(4000, 'b'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()), {}), 2);
}
