// The one rule for a publication's program: which files may run, how a
// link's parameters become arguments, and the reader's answers kept.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/publication_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes, mode_t mode) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

// top/book is the publication's folder; top/bookcase and top/elsewhere lie
// beside it.
TEST(PublicationProgram, WhichFilesRun) {
  TestTempDir t;
  const std::string top = RealPath(t.Path());
  const std::string book = top + "/book";
  Write(book + "/tool.sh", "#!/bin/sh\n", 0755);
  Write(book + "/bin/deep.sh", "#!/bin/sh\n", 0755);
  Write(book + "/plain.txt", "data", 0644);
  Write(book + "/win.exe", std::string("MZ") + std::string(60, '\0'), 0755);
  Write(book + "/win-noexec.exe", "MZ", 0644);
  Write(top + "/bookcase/tool.sh", "#!/bin/sh\n", 0755);
  Write(top + "/elsewhere/tool.sh", "#!/bin/sh\n", 0755);
  fs::create_directory_symlink("../elsewhere", book + "/linked");
  fs::create_symlink("bin/deep.sh", book + "/alias.sh");
  using V = TProgramVerdict;
  struct Case {
    std::string path;
    std::string folder;
    V verdict;
    std::string real;  // the path given back
  };
  const Case cases[] = {
      {book + "/tool.sh", book, V::Runs, book + "/tool.sh"},
      {book + "/bin/../tool.sh", book + "/", V::Runs, book + "/tool.sh"},
      {book + "/bin/deep.sh", book, V::Runs, book + "/bin/deep.sh"},
      {book + "/alias.sh", book, V::Runs, book + "/bin/deep.sh"},  // a link that stays inside
      {book + "/plain.txt", book, V::NotAProgram, ""},             // no exec bit
      {book + "/win.exe", book, V::WindowsProgram, book + "/win.exe"},
      {book + "/win-noexec.exe", book, V::WindowsProgram, book + "/win-noexec.exe"},
      {book + "/missing.sh", book, V::NotAProgram, ""},
      {book + "/bin", book, V::NotAProgram, ""},             // a folder
      {book, book, V::NotAProgram, ""},                      // the folder itself
      {book + "/linked/tool.sh", book, V::NotAProgram, ""},  // a link leading out
      {book + "/../elsewhere/tool.sh", book, V::NotAProgram, ""},
      {top + "/bookcase/tool.sh", book, V::NotAProgram, ""},  // a look-alike folder name
      {top + "/elsewhere/tool.sh", book + "/missing", V::NotAProgram, ""},
      {"tool.sh", book, V::NotAProgram, ""},
      {"", book, V::NotAProgram, ""},
  };
  for (const Case& c : cases) {
    TProgramCheck check = CheckProgram(c.path, c.folder);
    EXPECT_EQ(check.Verdict, c.verdict) << c.path << " in " << c.folder;
    EXPECT_EQ(check.Path, c.real) << c.path << " in " << c.folder;
  }
  // The top of the file system holds everything.
  EXPECT_EQ(CheckProgram(book + "/tool.sh", "/").Verdict, V::Runs);
}

TEST(PublicationProgram, ParametersBecomeArguments) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* parameters;
    Words words;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"/s", {"/s"}},
      {"one two", {"one", "two"}},
      {"  one  two  ", {"one", "two"}},
      {"one\ttwo", {"one", "two"}},  // a tab separates as a blank does
      {"one\r\ntwo\n", {"one", "two"}},
      {"\"a b\" c", {"\"a", "b\"", "c"}},  // quotes mean nothing
      {"; rm -rf $HOME", {";", "rm", "-rf", "$HOME"}},
      {"cgi=out.txt x=5", {"cgi=out.txt", "x=5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramArguments(c.parameters), c.words) << c.parameters;
}

TEST(PublicationProgram, TheReaderIsAskedOncePerProgram) {
  TProgramApprovals approvals;
  int asked = 0;
  auto answer = [&asked](bool yes) {
    return [&asked, yes] {
      ++asked;
      return yes;
    };
  };
  EXPECT_FALSE(approvals.MayStart("/book/a", answer(false)));
  EXPECT_FALSE(approvals.Approved("/book/a"));  // a refusal asks again next time
  EXPECT_TRUE(approvals.MayStart("/book/a", answer(true)));
  EXPECT_TRUE(approvals.MayStart("/book/a", answer(false)));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(approvals.MayStart("/book/b", answer(false)));  // each program on its own
  EXPECT_EQ(asked, 3);
}

}  // namespace
