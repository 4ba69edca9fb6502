// Replacing files in one step: the temporary file beside the target, the
// permissions kept, links followed, and the old file whole after a failed
// write.
#include "platform/core/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/stop_signals.h"
#include "platform/core/stream.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
 protected:
  std::string Read(const std::string& name) {
    std::ifstream f(dir + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + name, std::ios::binary) << bytes;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  TestTempDir tmp{"fvreplace"};
  const std::string dir = tmp.Path() + "/";
};

TEST_F(FileReplaceTest, TemporaryFilesAreNewHiddenAndDistinct) {
  Write("book.htz", "mine");
  std::string a = CreateTempFileBeside(dir + "book.htz");
  std::string b = CreateTempFileBeside(StoredPath(dir + "book.htz"));
  EXPECT_NE(a, b);
  for (const auto& t : {a, b}) {
    EXPECT_EQ(t.substr(0, dir.size()), dir);
    EXPECT_EQ(t[dir.size()], '.');
    EXPECT_EQ(fs::file_size(t), 0u);
  }
  EXPECT_EQ(Read("book.htz"), "mine");
  EXPECT_THROW(CreateTempFileBeside(dir + "no/such/folder/book.htz"), EFCreateError);
}

// A temporary file is noted for an end at once from before it exists: a
// signal that ends the program at any moment while such files are made
// (here by a relative name, and taken away again) leaves none behind.
TEST_F(FileReplaceTest, AnEndAtOnceLeavesNoTemporaryFileBehind) {
  Write("book.htz", "mine");
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    if (child == 0) {
      HandleStopSignals();
      if (::chdir(dir.c_str()) != 0) _exit(2);
      for (;;) {
        std::optional<TRemovedAtAbruptEnd> noted;
        const std::string temp = CreateTempFileBeside("book.htz", &noted);
        ::unlink(temp.c_str());
      }
    }
    ASSERT_GT(child, 0);
    ::usleep(static_cast<useconds_t>(2000 + 1500 * round));
    ::kill(child, SIGUSR1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
    EXPECT_EQ(Names(), std::vector<std::string>{"book.htz"});
  }
}

// A file of the longest name the file system takes is replaced too: its
// temporary name is kept within that length.
TEST_F(FileReplaceTest, TheLongestNamesGetTemporaryNamesThatFit) {
  const std::string euro = "\xE2\x82\xAC";
  std::string euros;
  while (euros.size() + euro.size() <= 255) euros += euro;
  for (const std::string& name : {std::string(255, 'a'), std::string(243, 'b'), euros}) {
    SCOPED_TRACE(name.size());
    Write(name, "old");
    ReplaceFileContents(dir + name, "new");
    EXPECT_EQ(Read(name), "new");
    const std::string temp = TempNameBeside(name);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(temp.front(), '.');
    EXPECT_EQ(temp.back(), '~');
  }
  // Cut, a name keeps its characters whole.
  const std::string temp = TempNameBeside(euros);
  EXPECT_EQ((temp.size() - 13) % 3, 0u) << temp;
  EXPECT_EQ(Names().size(), 3u) << "no temporary file is left";
}

TEST_F(FileReplaceTest, ReplacesKeepingModeAndFollowingLinks) {
  Write("guide.pub", "old");
  ::chmod((dir + "guide.pub").c_str(), 0640);
  ReplaceFileContents(dir + "guide.pub", "new\r\n");
  EXPECT_EQ(Read("guide.pub"), "new\r\n");
  struct stat st;
  ASSERT_EQ(::stat((dir + "guide.pub").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  fs::create_symlink(dir + "guide.pub", dir + "link.pub");
  ReplaceFileContents(StoredPath(dir + "LINK.PUB"), "through the link");
  EXPECT_TRUE(fs::is_symlink(dir + "link.pub"));
  EXPECT_EQ(Read("guide.pub"), "through the link");

  ReplaceFileContents(dir + "fresh.ini", "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.ini", "guide.pub", "link.pub"}));
}

// The step under the replacement, for a folder being made (a setup
// folder): a link at the target is itself replaced by a plain file, the
// old file's mode is kept only when asked for, and a failure gives the
// system's reason with nothing left behind.
TEST_F(FileReplaceTest, PutInPlaceReplacesTheLinkItself) {
  Write("elsewhere.dat", "keep me");
  ::chmod((dir + "elsewhere.dat").c_str(), 0600);
  fs::create_symlink(dir + "elsewhere.dat", dir + "book01.dat");
  TPutResult r = PutFileInPlace(dir + "book01.dat", "archive", 7, false);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(fs::is_symlink(dir + "book01.dat"));
  EXPECT_EQ(Read("book01.dat"), "archive");
  EXPECT_EQ(Read("elsewhere.dat"), "keep me");
  struct stat st;
  ASSERT_EQ(::stat((dir + "book01.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~CurrentUmask());

  EXPECT_EQ(PutFileInPlace(dir + "elsewhere.dat", "x", 1, true).code, 0);
  ASSERT_EQ(::stat((dir + "elsewhere.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  r = PutFileInPlace(dir + "no/such/folder/book02.dat", "x", 1, false);
  EXPECT_EQ(r.code, ENOENT);
  EXPECT_FALSE(r.writing);
  EXPECT_EQ(Names(), (std::vector<std::string>{"book01.dat", "elsewhere.dat"}));
}

// A rename that never replaces: a free name takes the file; a taken one,
// a file or a dangling link alike, is left as it was, and so is the file.
TEST_F(FileReplaceTest, RenameWithoutReplacingLeavesATakenName) {
  Write("new", "new");
  Write("taken", "mine");
  fs::create_symlink(dir + "gone", dir + "link");
  for (const char* to : {"taken", "link"}) {
    SCOPED_TRACE(to);
    EXPECT_EQ(RenameWithoutReplacing(AT_FDCWD, dir + "new", AT_FDCWD, dir + to), EEXIST);
    EXPECT_EQ(Read("new"), "new");
  }
  EXPECT_EQ(Read("taken"), "mine");
  EXPECT_EQ(fs::read_symlink(dir + "link"), dir + "gone");
  EXPECT_EQ(RenameWithoutReplacing(AT_FDCWD, dir + "new", AT_FDCWD, dir + "free"), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"free", "link", "taken"}));
  EXPECT_EQ(Read("free"), "new");
}

// A write that fails part way (the file size limit stops it) raises and
// leaves the old file as it was, with no temporary file beside it. The
// message names the file by its Linux path, never the stored form it was
// given in, and gives the system's reason.
TEST_F(FileReplaceTest, FailedWriteLeavesTheOldFile) {
  const std::string old(3000, 'o');
  Write("guide.pub", old);
  const TProgramRun run = RunUnderFileSizeLimit(10000, [&](std::string&) {
    try {
      ReplaceFileContents(StoredPath(dir + "guide.pub"), std::string(50000, 'n'));
      return 1;
    } catch (const EWriteError& e) {
      return e.Message() == "Cannot write file \"" + dir + "guide.pub\": File too large" ? 0 : 2;
    }
  });
  EXPECT_EQ(run.status, 0) << "1: the failed write was reported as done, 2: the message";
  EXPECT_EQ(Read("guide.pub"), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"guide.pub"});
}

// The one write loop under WriteAll and the descriptor streams: a disk
// that fills part way stops it with the system's reason and the bytes that
// went, which a stream's Write returns.
TEST_F(FileReplaceTest, AWriteThatStopsPartWayTellsHowMuchWent) {
  const TProgramRun run = RunUnderFileSizeLimit(10000, [&](std::string&) {
    const std::string bytes(50000, 'n');
    TFileStream first(dir + "first", fmCreate);
    size_t written = 0;
    if (WriteAll(first.Handle(), bytes.data(), bytes.size(), &written) != EFBIG || written != 10000) return 1;
    TFileStream second(dir + "second", fmCreate);
    if (second.Write(bytes.data(), 50000) != 10000) return 2;
    if (WriteAll(second.Handle(), "", 0, &written) != 0 || written != 0) return 3;
    return 0;
  });
  EXPECT_EQ(run.status, 0) << "1: WriteAll, 2: the stream's Write, 3: nothing to write";
  EXPECT_TRUE(Read("first") == std::string(10000, 'n'));
  EXPECT_TRUE(Read("second") == std::string(10000, 'n'));
}

// TMPDIR, the Linux convention, is honoured before TMP and TEMP.
TEST_F(FileReplaceTest, TempDirectoryHonoursTmpdir) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* v : {"TMPDIR", "TMP", "TEMP"}) {
    const char* old = std::getenv(v);
    saved.emplace_back(v, old ? old : std::string("\x01"));
  }
  ::setenv("TMPDIR", dir.c_str(), 1);
  ::setenv("TMP", "/tmp", 1);
  std::string got = TempDirectory();
  ::setenv("TMPDIR", (dir + "missing").c_str(), 1);
  std::string passed_over = TempDirectory();
  for (const auto& [name, value] : saved) {
    if (value == "\x01") ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), value.c_str(), 1);
  }
  EXPECT_EQ(got, dir);
  EXPECT_EQ(passed_over, "/tmp/");
}

}  // namespace
