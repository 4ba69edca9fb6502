// The one rule for "does this path lie inside that folder", the real path
// that callers compare when a symbolic link must not lead out, and the
// temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Paths, IsInsideAndIsBelowByComponents) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside, below;
    const char* part_below;  // PathBelow
  };
  const Case cases[] = {
      {"/a/b", "/a/b", true, false, ""},   // the folder itself
      {"/a/b/", "/a/b", true, false, ""},  // trailing slashes
      {"/a/b", "/a/b/", true, false, ""},
      {"/a/b/c", "/a/b/", true, true, "c"},
      {"/a/b//c/", "/a//b", true, true, "c"},  // repeated slashes
      {"/a/bc", "/a/b", false, false, ""},     // a look-alike prefix
      {"/a/bc/d", "/a/b", false, false, ""},
      {"/a/b.txt", "/a/b", false, false, ""},
      {"/a", "/a/b", false, false, ""},         // above
      {"/a/B/c", "/a/b", false, false, ""},     // case counts
      {"/a/b/../c", "/a/b", false, false, ""},  // ".." leads out
      {"/a/b/c/..", "/a/b", true, false, ""},   // and back to the folder
      {"/a/b/./c", "/a/b", true, true, "c"},
      {"/a/c/../b/d/e.htm", "/a/b", true, true, "d/e.htm"},
      {"/../a/b", "/a", true, true, "b"},  // ".." at the top stays there
      {"/x", "/", true, true, "x"},        // everything is inside the top
      {"/x/y", "/", true, true, "x/y"},
      {"/", "/", true, false, ""},
      {"a/b", "a", false, false, ""},  // relative paths: nothing
      {"/a/b", "a", false, false, ""},
      {"", "/", false, false, ""},
      {"/a", "", false, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    EXPECT_EQ(IsBelow(c.path, c.folder), c.below) << c.path << " below " << c.folder;
    EXPECT_EQ(PathBelow(c.path, c.folder), c.part_below) << c.path << " below " << c.folder;
  }
}

TEST(Paths, RealPathResolvesLinksAndDots) {
  namespace fs = std::filesystem;
  TestTempDir t;
  std::string top = RealPath(t.Path());
  ASSERT_FALSE(top.empty());
  fs::create_directories(top + "/book/pages");
  fs::create_directories(top + "/private");
  std::ofstream(top + "/private/key") << "secret";
  fs::create_directory_symlink("../private", top + "/book/images");
  std::string book = top + "/book";

  EXPECT_EQ(RealPath(book + "/pages/../pages/."), book + "/pages");
  EXPECT_EQ(RealPath(book + "/pages/"), book + "/pages");
  EXPECT_EQ(RealPath(book + "/missing"), "");
  EXPECT_EQ(RealPath(""), "");
  // Through the link the name looks inside the book; its real path is not.
  EXPECT_TRUE(IsInside(book + "/images/key", book));
  EXPECT_EQ(RealPath(book + "/images/key"), top + "/private/key");
  EXPECT_FALSE(IsInside(RealPath(book + "/images/key"), RealPath(book)));
}

// The environment is the process's: each case sets it and puts it back.
class TempDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"TMP", "TEMP", "TMPDIR"}) {
      const char* old = std::getenv(v);
      saved_.push_back({v, old ? old : "", old != nullptr});
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (const auto& s : saved_) {
      if (s.set)
        setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        unsetenv(s.name.c_str());
    }
  }
  struct Saved {
    std::string name, value;
    bool set;
  };
  // Made before SetUp clears the variables, so under the test run's own
  // temporary directory.
  TestTempDir made_{"fv_Temp_"};
  std::vector<Saved> saved_;
};

TEST_F(TempDirectoryTest, ChoosesTmpdirThenTmpThenTemp) {
  const std::string& made = made_.Path();
  struct Case {
    const char* tmp;
    const char* temp;
    const char* tmpdir;
    std::string want_native;  // ends in "/"
  };
  const std::vector<Case> cases = {
      {nullptr, made.c_str(), nullptr, made + "/"},
      {made.c_str(), "/nonexistent", nullptr, made + "/"},
      // TMPDIR, the Linux convention, comes first; a variable that names no
      // directory is passed over.
      {nullptr, "/nonexistent/x", made.c_str(), made + "/"},
      {"/tmp", nullptr, made.c_str(), made + "/"},
      {made.c_str(), nullptr, "/nonexistent/y", made + "/"},
      {nullptr, nullptr, nullptr, "/tmp/"},
  };
  for (const auto& c : cases) {
    auto set = [](const char* n, const char* v) { v ? setenv(n, v, 1) : unsetenv(n); };
    set("TMP", c.tmp);
    set("TEMP", c.temp);
    set("TMPDIR", c.tmpdir);
    EXPECT_EQ(TempDirectory(), c.want_native);
  }
}

}  // namespace
