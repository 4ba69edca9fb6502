/*
 * Exercises the core platform layer: streams and their error messages, stored paths and their
 * mapping back to the case on disk, resources, string lists, text and number conversions, path
 * splitting, DOS dates, attributes and file identity. Each test builds its files in a temporary
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include "platform/core/file_info.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadFileBytes(const std::string& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return m.ToString();
}

TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream m;
  m.WriteString("hello");
  EXPECT_EQ(m.Size(), 5);
  m.SetPosition(1);
  char buf[8] = {};
  // Read returns the count it got: 4 of the 8 asked for, from position 1 of five bytes.
  EXPECT_EQ(m.Read(buf, 8), 4);
  EXPECT_STREQ(buf, "ello");
  // Two back from the end is position 3; writing 7 bytes there overwrites "lo" and grows the data
  // to ten.
  m.Seek(-2, SeekOrigin::End);
  m.WriteString("LOWORLD");
  EXPECT_EQ(m.ToString(), "helLOWORLD");
  m.SetSize(3);
  // Cutting to 3 pulls the position from 10 back to the new end, where ReadBuffer, which needs its
  // whole count, throws EReadError.
  EXPECT_EQ(m.Position(), 3);
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
}

TEST(FileStream, CreateOpenAndErrors) {
  TestTempDir temp("fvcore");
  std::string dir = temp.Path();
  std::string path = dir + "/a.bin";
  {
    TFileStream f(path, fmCreate);
    f.WriteString("abc");
  }
  TFileStream r(path, fmOpenRead);
  EXPECT_EQ(r.Size(), 3);
  EXPECT_THROW(TFileStream(dir + "/missing", fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir + "/no/such/dir/x", fmCreate), EFCreateError);
  try {
    TFileStream(dir + "/missing", fmOpenRead);
  } catch (const EFOpenError& e) {
    // An open failure names the file in quotes with no reason after it, unlike the create failure
    // checked in the next test.
    EXPECT_EQ(e.Message(), "Cannot open file \"" + dir + "/missing\"");
  }
}

// A write that fails names the file, as the user knows it, and the
// system's reason; a file written under a temporary name is named by the
// file it is to replace. (A descriptor open for reading only refuses every
// write, so the failure needs no full disk.)
TEST(FileStream, FailedWritesNameTheFileAndTheReason) {
  TestTempDir temp("fvcore");
  const std::string dir = temp.Path();
  TMemoryStream("old").SaveToFile(dir + "/Book.htz");
  // A write through a descriptor opened read-only fails with EBADF, so every expected message ends
  // with this reason.
  const std::string bad = std::string(": ") + std::strerror(EBADF);
  // One raw descriptor serves the last two cases and is closed only after the loop.
  const int read_only = ::open((dir + "/Book.htz").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  struct Case {
    const char* what;
    std::function<std::unique_ptr<THandleStream>()> open;
    std::string want;
  } cases[] = {
      {"a file stream", [&] { return std::make_unique<TFileStream>(dir + "/Book.htz", fmOpenRead); },
       "Cannot write file \"" + dir + "/Book.htz\"" + bad},
      {"a stored name", [&] { return std::make_unique<TFileStream>(StoredPath(dir + "/Book.htz"), fmOpenRead); },
       "Cannot write file \"" + dir + "/Book.htz\"" + bad},
      {"a temporary file reported as its target",
       [&] {
         auto s = std::make_unique<THandleStream>(read_only);
         // ReportAs gives the stream a stored name to use in messages, so the failure names
         // guide.htz in native form even though the descriptor is open on Book.htz.
         s->ReportAs(StoredPath(dir) + "\\guide.htz");
         return s;
       },
       "Cannot write file \"" + dir + "/guide.htz\"" + bad},
      {"a descriptor of no known file", [&] { return std::make_unique<THandleStream>(read_only); },
       "Stream write error" + bad},
  };
  for (const auto& c : cases) {
    std::unique_ptr<THandleStream> s = c.open();
    std::string got;
    try {
      s->WriteString("new");
    } catch (const EWriteError& e) {
      got = e.Message();
    }
    EXPECT_EQ(got, c.want) << c.what;
  }
  ::close(read_only);
  // Cutting a file short is a write too.
  try {
    // SetSize(0) on a read-only stream is refused as a write; only the message prefix and that
    // some reason follows are checked.
    TFileStream(dir + "/Book.htz", fmOpenRead).SetSize(0);
    ADD_FAILURE() << "cut";
  } catch (const EWriteError& e) {
    const std::string prefix = "Cannot write file \"" + dir + "/Book.htz\": ";
    EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix);
    EXPECT_GT(e.Message().size(), prefix.size());
  }
  EXPECT_EQ(ReadFileBytes(dir + "/Book.htz"), "old");
  try {
    TFileStream(dir + "/no/such/dir/x", fmCreate);
    ADD_FAILURE() << "created";
  } catch (const EFCreateError& e) {
    // A create failure, unlike an open failure, adds the system's reason, here strerror(ENOENT).
    EXPECT_EQ(e.Message(), "Cannot create file \"" + dir + "/no/such/dir/x\": " + std::strerror(ENOENT));
  }
}

TEST(FileStream, StoredPathsOpenWithoutRegardToCase) {
  TestTempDir temp("fvcore");
  std::string dir = temp.Path();
  ForceDirectories(dir + "/Pages/Img");
  TMemoryStream m("x");
  m.SaveToFile(dir + "/Pages/Img/Logo.GIF");
  // StoredPath gives the drive-letter form: starting with "c:", with backslashes, all lower case.
  // FileExists, NativePath and TFileStream all accept it and find the file in its real case.
  std::string stored = StoredPath(dir + "/Pages/Img/Logo.GIF");
  EXPECT_EQ(stored.substr(0, 2), "c:");
  EXPECT_EQ(stored.find('/'), std::string::npos);
  EXPECT_EQ(stored, LowerCase(stored));
  EXPECT_TRUE(FileExists(stored));
  EXPECT_EQ(NativePath(stored), dir + "/Pages/Img/Logo.GIF");
  TFileStream f(stored, fmOpenRead);
  EXPECT_EQ(f.Size(), 1);
}

// What the user is shown: a stored path as the Linux path it stands for
// (its letter case found on the disk as far as the path exists), any other
// text as it is.
TEST(Paths, ShownPathIsTheLinuxPath) {
  TestTempDir temp("fvcore");
  std::string dir = temp.Path();
  ForceDirectories(dir + "/Book/Pages");
  const std::string stored = StoredPath(dir + "/Book/Pages");
  // A stored path maps back with the case from disk, and a missing last part keeps its written
  // form. A native path, a bare name, a drive letter with no backslash and empty text come back
  // unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {stored, dir + "/Book/Pages"},
      {stored + "\\gone.htm", dir + "/Book/Pages/gone.htm"},
      {dir + "/Book", dir + "/Book"},
      {"images", "images"},
      {"c:images", "c:images"},
      {"", ""},
  };
  for (const auto& [given, shown] : cases) EXPECT_EQ(ShownPath(given), shown) << given;
}

TEST(ResourceStream, RegisteredBytesAndMissingName) {
  static const uint8_t bytes[] = {1, 2, 3};
  RegisterResource("Demo", "TARCHIVER", bytes, sizeof bytes);
  // Name and type match without regard to case: registered as Demo/TARCHIVER, found as
  // DEMO/tarchiver.
  TResourceStream r("DEMO", "tarchiver");
  EXPECT_EQ(r.Size(), 3);
  try {
    TResourceStream("nothing", "TARCHIVER");
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource nothing not found");
  }
}

TEST(StringList, TextObjectsAndOwnership) {
  struct Counted : TObject {
    int* n;
    explicit Counted(int* c) : n(c) {}
    ~Counted() override { ++*n; }
  };
  int freed = 0;
  {
    // A list made with true owns its objects: Delete(0) frees one, and destroying the list frees
    // the other; the plain "three" has none.
    TStringList l(true);
    l.AddObject("one", new Counted(&freed));
    l.AddObject("Two", new Counted(&freed));
    l.Add("three");
    EXPECT_EQ(l.IndexOf("TWO"), 1);
    EXPECT_EQ(l.Text(), "one\r\nTwo\r\nthree\r\n");
    l.Delete(0);
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(freed, 2);
  TStringList t;
  // CRLF, LF and lone CR each end a line, giving four.
  t.SetText("a\r\nb\nc\rd");
  ASSERT_EQ(t.Count(), 4);
  EXPECT_EQ(t[3], "d");
  // The final break adds no empty entry, so "x" and the empty line make two.
  t.SetText("x\r\n\r\n");
  EXPECT_EQ(t.Count(), 2);
  EXPECT_THROW(t[5], EListError);
}

TEST(StringList, SortedFindAndValues) {
  TStringList l;
  l.SetSorted(true);
  // The sorted list drops "apple" as a duplicate of "Apple" and keeps the first spelling, leaving
  // Apple, fig, pear.
  for (const char* s : {"pear", "Apple", "fig", "apple"}) l.Add(s);
  EXPECT_EQ(l.Count(), 3);  // duplicates ignored without regard to case
  EXPECT_EQ(l[0], "Apple");
  EXPECT_EQ(l.IndexOf("FIG"), 1);
  TStringList v;
  v.Add("Name=Value");
  // Values finds the name without regard to case; SetValue on an unknown name appends name=value.
  EXPECT_EQ(v.Values("name"), "Value");
  v.SetValue("other", "1");
  EXPECT_EQ(v.Text(), "Name=Value\r\nother=1\r\n");
}

TEST(Text, CaseAndNumbers) {
  EXPECT_EQ(CompareText("Index.HTM", "index.htm"), 0);
  EXPECT_LT(CompareText("a", "b"), 0);
  EXPECT_GT(CompareText("ab", "a"), 0);
  // AnsiUpperCase also raises the high Windows-1252 letters; UpperCase changes only ASCII.
  EXPECT_EQ(AnsiUpperCase("\xe9t\xe9"), "\xc9T\xc9");
  EXPECT_EQ(UpperCase("\xe9t\xe9"), "\xe9T\xe9");  // ASCII only
  EXPECT_EQ(StrToInt(" 42 "), 42);
  // StrToInt trims spaces and reads '$' as hex; $800000FF wraps to a negative int32_t, and
  // INT32_MIN itself is accepted.
  EXPECT_EQ(StrToInt("$0000000C"), 12);
  EXPECT_EQ(StrToInt("$800000FF"), static_cast<int32_t>(0x800000FF));
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(StrToIntDef("12x", -1), -1);
  EXPECT_EQ(StrToIntDef("2147483648", -1), -1);
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
}

TEST(Paths, ExtractAndChange) {
  struct Case {
    const char* in;
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"c:\\pub\\img\\a.gif", "c:\\pub\\img\\", "a.gif", ".gif"},
      {"/home/x/b.tar.gz", "/home/x/", "b.tar.gz", ".gz"},
      {"noext", "", "noext", ""},
      {"c:file.x", "c:", "file.x", ".x"},
      {"dir.d\\file", "dir.d\\", "file", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.in), c.path) << c.in;
    EXPECT_EQ(ExtractFileName(c.in), c.name) << c.in;
    EXPECT_EQ(ExtractFileExt(c.in), c.ext) << c.in;
  }
  EXPECT_EQ(ChangeFileExt("c:\\a\\book.htz", ".$$$"), "c:\\a\\book.$$$");
  EXPECT_EQ(ChangeFileExt("dir.d\\file", ".x"), "dir.d\\file.x");
}

TEST(FileInfo, DosDatesRoundTripAndAttributes) {
  struct tm tm {};
  tm.tm_year = 2026 - 1900;
  // tm_mon counts from zero, so 11 is stored as DOS month 12.
  tm.tm_mon = 11;
  tm.tm_mday = 12;
  tm.tm_hour = 13;
  tm.tm_min = 14;
  tm.tm_sec = 31;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  int32_t dos = UnixToDosDateTime(t);
  uint32_t u = static_cast<uint32_t>(dos);
  // The year sits in the top seven bits as years since 1980.
  EXPECT_EQ(u >> 25, 2026u - 1980u);
  EXPECT_EQ((u >> 21) & 15, 12u);
  EXPECT_EQ(u & 31, 15u);  // seconds in two-second steps
  // 31 seconds are stored as 15 and come back as 30, one second before t.
  EXPECT_EQ(DosDateTimeToUnix(dos), t - 1);

  TestTempDir temp("fvcore");
  std::string dir = temp.Path();
  std::string path = dir + "/f";
  TMemoryStream("x").SaveToFile(path);
  EXPECT_EQ(FileGetAttr(path) & faReadOnly, 0);
  EXPECT_TRUE(FileSetAttr(path, faReadOnly));
  EXPECT_EQ(FileGetAttr(path) & faReadOnly, faReadOnly);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  FileSetAttr(path, 0);
  // A missing file gives -1; DiskFree gives a positive figure even for a folder not yet made.
  EXPECT_EQ(FileGetAttr(dir + "/none"), -1);
  EXPECT_GT(DiskFree(dir + "/not/yet/made"), 0);
}

// One file reached by two names (a link, the stored form) is the same file;
// a copy is not. A Windows program is told by its first two bytes alone.
TEST(FileInfo, SameFileAndWindowsPrograms) {
  TestTempDir temp("fvcore");
  const std::string dir = temp.Path();
  TMemoryStream("MZ\x90\0").SaveToFile(dir + "/Prog.exe");
  TMemoryStream("MZ\x90\0").SaveToFile(dir + "/copy.exe");
  TMemoryStream("M").SaveToFile(dir + "/short");
  TMemoryStream("#!/bin/sh\n").SaveToFile(dir + "/script");
  ASSERT_EQ(symlink((dir + "/Prog.exe").c_str(), (dir + "/link").c_str()), 0);
  // A symlink and the stored form both reach the same file. A byte-identical copy is a different
  // file, and a missing file is not the same as itself.
  EXPECT_TRUE(SameFile(dir + "/Prog.exe", dir + "/link"));
  EXPECT_TRUE(SameFile(StoredPath(dir + "/Prog.exe"), dir + "/Prog.exe"));
  EXPECT_FALSE(SameFile(dir + "/Prog.exe", dir + "/copy.exe"));
  EXPECT_FALSE(SameFile(dir + "/none", dir + "/none"));
  struct Case {
    const char* name;
    bool windows;
  } cases[] = {{"Prog.exe", true}, {"copy.exe", true}, {"short", false}, {"script", false}, {"none", false}};
  // A file counts as a Windows program when its first two bytes are "MZ"; a one-byte file, a
  // script or a missing file doesn't.
  for (const Case& c : cases) EXPECT_EQ(IsWindowsProgram(dir + "/" + c.name), c.windows) << c.name;
}

}  // namespace

namespace {

TEST(Paths, CaseInsensitiveLookupSeesNewFiles) {
  TestTempDir temp("fvcore");
  std::string dir = temp.Path();
  for (int i = 0; i < 50; ++i) TMemoryStream("x").SaveToFile(dir + "/File" + std::to_string(i) + ".HTM");
  EXPECT_EQ(NativePath(dir + "/file7.htm"), dir + "/File7.HTM");
  // Added right after the folder was read: still found.
  TMemoryStream("y").SaveToFile(dir + "/Late.HTM");
  EXPECT_EQ(NativePath(dir + "/late.htm"), dir + "/Late.HTM");
  // A name with no match comes back as given.
  EXPECT_EQ(NativePath(dir + "/none.htm"), dir + "/none.htm");
  EXPECT_EQ(CaseInsensitiveMatches(dir, "FILE3.htm"), std::vector<std::string>{"File3.HTM"});
}

}  // namespace
