// The one rule for "does this path lie inside that folder", and the real
// path that callers compare when a symbolic link must not lead out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
