/*
 * Lists folders in a fixed order and finds names that differ only in letter case, both within one
 * listing and along a stored path. It also maps stored paths to the names on disk. A
 * TCaseClashChecker reads each folder once and answers from what it read, while PathHasCaseClash
 * looks afresh.
 */
#include "platform/core/dir_listing.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace {

// A temporary folder whose path ends in "/".
struct Folder {
  TestTempDir dir{"fvlisting"};
  std::string Path() const { return dir.Path() + "/"; }
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(DirListing, FixedOrderAndCaseClashes) {
  Folder d;
  for (const char* name : {"b.htm", "_x.htm", "A.gif", "a.gif", "Zeta", "10.htm", "c"}) WriteFile(d.Path() + name, "");
  auto entries = ListDirectory(d.Path());
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  // Folded to lower case, as stored paths are: "_" sorts before letters.
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "10.htm", "_x.htm", "A.gif", "a.gif", "b.htm", "c", "Zeta"}));
  // The listing starts with "." and "..", and the first is a directory.
  EXPECT_TRUE(entries[0].is_directory);
  size_t a = 0, b = 0;
  // FindCaseClash sets a and b to the indices of two names equal without regard to case.
  ASSERT_TRUE(FindCaseClash(entries, a, b));
  EXPECT_EQ(entries[a].name, "A.gif");
  EXPECT_EQ(entries[b].name, "a.gif");
  EXPECT_THROW(ListDirectory(d.Path() + "missing"), EInOutError);
}

TEST(DirListing, PathCaseClash) {
  Folder d;
  WriteFile(d.Path() + "Sub/x.htm", "");
  WriteFile(d.Path() + "sub/x.htm", "");
  WriteFile(d.Path() + "one/Page.htm", "");
  std::string first, second;
  TCaseClashChecker checker;
  // For a clash in a folder along the path, first and second name the two folders, not the file.
  EXPECT_TRUE(checker.HasClash(StoredPath(d.Path() + "sub/x.htm"), first, second));
  EXPECT_EQ(first, d.Path() + "Sub");
  EXPECT_EQ(second, d.Path() + "sub");
  // One match, or no match at all, is no clash.
  EXPECT_FALSE(checker.HasClash(StoredPath(d.Path() + "one/page.htm"), first, second));
  EXPECT_FALSE(checker.HasClash(StoredPath(d.Path() + "one/none.htm"), first, second));
  WriteFile(d.Path() + "one/PAGE.htm", "");
  // A fresh look sees the new file; the checker keeps what it read.
  EXPECT_TRUE(PathHasCaseClash(StoredPath(d.Path() + "one/page.htm"), first, second));
  EXPECT_EQ(first, d.Path() + "one/PAGE.htm");
  EXPECT_EQ(second, d.Path() + "one/Page.htm");
}

TEST(DirListing, ResolveMapsStoredPathsToRealNames) {
  Folder d;
  WriteFile(d.Path() + "Pub/Pics/Photo.GIF", "x");
  TCaseClashChecker checker;
  std::string native, first, second;
  // Resolve returns false when it meets no clash and sets native to the path as it is on disk. A
  // missing file gives an empty native, and a native path in the wrong case is resolved too.
  EXPECT_FALSE(checker.Resolve(StoredPath(d.Path() + "Pub/Pics/Photo.GIF"), native, first, second));
  EXPECT_EQ(native, d.Path() + "Pub/Pics/Photo.GIF");
  EXPECT_FALSE(checker.Resolve(StoredPath(d.Path() + "Pub/Pics/none.gif"), native, first, second));
  EXPECT_EQ(native, "");
  EXPECT_FALSE(checker.Resolve(d.Path() + "pub/pics", native, first, second));
  EXPECT_EQ(native, d.Path() + "Pub/Pics");
}
