#include "authoring/core/general.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "authoring/core/string_table.h"
#include "test_support.h"

using namespace authtest;

TEST(StringTable, TextsByNumberWordForWord) {
  EXPECT_EQ(loadResString(1), "File: ");
  EXPECT_EQ(loadResString(2), " not found.");
  EXPECT_EQ(loadResString(16), "Successful compilation.  Do you wish to open your publication with FVViewer to test it?");
  EXPECT_EQ(loadResString(182), "Do you want continue the compilation?");
  EXPECT_EQ(loadResString(221), "You must specify a single directory name (E.g.: IMAGES)");
  EXPECT_EQ(loadResString(3), "");  // no such entry
  EXPECT_EQ(loadResString(-1), "");
  for (int id = 0; id < 1000; ++id) EXPECT_LE(loadResString(id).size(), 255u);
}

TEST(GeneralRoutines, PathAndTextHelpers) {
  EXPECT_EQ(changeExt("C:\\Dir\\Book.HTZ", ".dat"), "c:\\dir\\book.dat");
  EXPECT_EQ(changeExt("c:\\dir.x\\book", ".dat"), "c:\\dir.x\\book.dat");
  EXPECT_EQ(blanksToUnderscores("c:\\my books\\my book.htz"), "c:\\my books\\my_book.htz");
  EXPECT_EQ(blanksToUnderscores("my book"), "my_book");
  EXPECT_EQ(addBackslash(""), "\\");
  EXPECT_EQ(addBackslash("c:\\a"), "c:\\a\\");
  EXPECT_EQ(addBackslash("c:\\a\\"), "c:\\a\\");
  std::string p = "c:\\a\\";
  removeBackslash(p);
  EXPECT_EQ(p, "c:\\a");
  removeBackslash(p);
  EXPECT_EQ(p, "c:\\a");
  EXPECT_EQ(trimSpaces("  a b  "), "a b");
  EXPECT_EQ(trimSpaces("   "), "");
  EXPECT_EQ(trimSpaces("\ta\t"), "\ta\t");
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
  EXPECT_EQ(host.messages[0].text, "File: c:\\x.htm\r not found.");
  EXPECT_EQ(host.messages[0].kind, TMsgKind::Error);
}

TEST(GeneralRoutines, CopyFileWholeBlocksAndSizes) {
  TempDir dir;
  for (size_t size : {size_t{0}, size_t{8191}, size_t{8192}, size_t{20000}}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    WriteFile(dir.Path() + "src.bin", bytes);
    ASSERT_TRUE(copyFile(dir.Path() + "src.bin", dir.Path() + "dst.bin"));
    EXPECT_EQ(ReadFile(dir.Path() + "dst.bin"), bytes) << size;
    EXPECT_EQ(fileSizeOf(dir.Path() + "dst.bin"), static_cast<int64_t>(size));
  }
  EXPECT_EQ(fileSizeOf(dir.Path() + "missing.bin"), -1);
  EXPECT_GT(diskFreeOfPath(StoredPath(dir.Path() + "not/yet/there")), 0);
  EXPECT_FALSE(copyFile(dir.Path() + "missing.bin", dir.Path() + "dst2.bin"));
  EXPECT_FALSE(FileExists(dir.Path() + "dst2.bin"));
  EXPECT_FALSE(copyFile(dir.Path() + "src.bin", dir.Path() + "no/such/dir/dst.bin"));
}

// A copy that cannot be written completely (the file size limit stops it
// part way) reports failure and leaves no partial file behind.
TEST(GeneralRoutines, CopyFileRemovesPartialCopy) {
  TempDir dir;
  WriteFile(dir.Path() + "big.bin", std::string(50000, 'x'));
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {20000, 20000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    bool ok = copyFile(dir.Path() + "big.bin", dir.Path() + "copy.bin");
    bool left = FileExists(dir.Path() + "copy.bin");
    ::_exit(ok ? 1 : left ? 2 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: partial copy left";
}

TEST(GeneralRoutines, CompressToDatStoresTheFileNameAlone) {
  TempDir prog, disk;
  WriteFile(prog.Path() + "FVVIEWER.EXE", std::string(3000, 'v') + "end");
  TArchiver archiver;
  archiver.Key = kSystemKey;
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
