// Expanding archives from strangers: members may only land inside the target
// folder whatever links it already holds, odd names cost only their own
// member, files get the usual permissions, and expanding into memory is
// capped before anything is allocated.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <algorithm>
#include <filesystem>

#include "archive/archiver.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary and returns an empty string when it cannot be opened, so a
// missing file fails any comparison against non-empty content instead of aborting the test.
std::string Slurp(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// Creates the parent folders first so that nested paths such as outside_ + "/victim.txt" can be
// written; the ASSERT only leaves this helper, so the calling test goes on after a failed open.
void Put(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// Each test gets a fresh temporary folder holding the archive, the extraction target and a sibling
// "outside" folder; anything that appears in outside_ shows that a member escaped the target.
class ExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = tmp_.Path() + "/book.htz";
    target_ = tmp_.Path() + "/target";
    outside_ = tmp_.Path() + "/outside";
    fs::create_directories(target_);
    fs::create_directories(outside_);
  }
  // Each call adds one more member to the same archive file, so the order of Add calls is the
  // order in which members are expanded; member names use backslashes as separators.
  void Add(const std::string& name, const std::string& data, TCompressMethod m = cmNone) {
    TArchiver a;
    a.Key = kSystemKey;
    TMemoryStream s(data);
    a.CompressStreamToArchive(archive_, s, m, name);
  }
  // The optional list is handed to ExpandFiles unchanged, and the returned vector holds the names
  // of the members that were refused or skipped.
  std::vector<std::string> Extract(TArchiver& a, TStringList* list = nullptr) {
    a.Key = kSystemKey;
    a.SetTargetPath(target_);
    a.MakeDirectories = true;
    a.ExpandFiles(archive_, list);
    return a.Skipped();
  }
  // Paths come back relative to dir with a leading "/", because substr(dir.size()) keeps the
  // separator, and sorted so that comparisons do not depend on directory order; symlinks are left
  // out, so a link that was replaced shows up only as a real file.
  std::vector<std::string> FilesUnder(const std::string& dir) {
    std::vector<std::string> v;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && !e.is_symlink()) v.push_back(e.path().string().substr(dir.size()));
    std::sort(v.begin(), v.end());
    return v;
  }

  TestTempDir tmp_;
  std::string archive_, target_, outside_;
};

TEST_F(ExtractionTest, SymlinkedFoldersLeadingOutsideAreRefused) {
  fs::create_directory_symlink(outside_, target_ + "/link");
  fs::create_directories(target_ + "/real/sub");
  fs::create_directory_symlink(target_ + "/real", target_ + "/inlink");
  // Resolved from target/real, "../../outside" climbs to the temporary folder and then into
  // outside, so this link starts inside the target but leads out of it.
  fs::create_directory_symlink("../../outside", target_ + "/real/up");
  Put(outside_ + "/victim.txt", "untouched");
  fs::create_symlink(outside_ + "/victim.txt", target_ + "/leaf.txt");
  Add("link\\evil.txt", "evil");
  Add("\\LINK\\deeper\\evil2.txt", "evil");  // the case-blind match finds "link"
  Add("inlink\\sub\\ok.txt", "inside");      // a link that stays inside is used
  Add("real\\up\\evil3.txt", "evil");
  Add("leaf.txt", "replaces the link");  // the link itself is replaced
  Add("good.txt", "good");
  TArchiver a;
  std::vector<std::string> skipped = Extract(a);
  EXPECT_EQ(FilesUnder(outside_), std::vector<std::string>{"/victim.txt"});
  EXPECT_EQ(Slurp(outside_ + "/victim.txt"), "untouched");
  // The skipped names follow archive order, which is why the indexes 0 to 2 match evil, evil2 and
  // evil3.
  ASSERT_EQ(skipped.size(), 3u);
  EXPECT_NE(skipped[0].find("link\\evil.txt"), std::string::npos) << skipped[0];
  EXPECT_NE(skipped[1].find("evil2.txt"), std::string::npos) << skipped[1];
  EXPECT_NE(skipped[2].find("evil3.txt"), std::string::npos) << skipped[2];
  EXPECT_EQ(Slurp(target_ + "/real/sub/ok.txt"), "inside");
  EXPECT_FALSE(fs::is_symlink(target_ + "/leaf.txt"));
  EXPECT_EQ(Slurp(target_ + "/leaf.txt"), "replaces the link");
  EXPECT_EQ(Slurp(target_ + "/good.txt"), "good");
}

// Only the folders below the target are checked, so a target that is itself a link is followed
// into real_target and nothing is skipped.
TEST_F(ExtractionTest, TargetItselfMayBeALink) {
  fs::create_directories(tmp_.Path() + "/real_target");
  std::string linked = tmp_.Path() + "/linked_target";
  fs::create_directory_symlink(tmp_.Path() + "/real_target", linked);
  Add("a\\b.txt", "b");
  TArchiver a;
  a.SetTargetPath(linked);
  a.MakeDirectories = true;
  a.ExpandFiles(archive_, nullptr);
  EXPECT_TRUE(a.Skipped().empty());
  EXPECT_EQ(Slurp(tmp_.Path() + "/real_target/a/b.txt"), "b");
}

// The colon names are refused one by one, while a later member in the same folder "a" and the last
// member are still written; the list shrinks from four names to two.
TEST_F(ExtractionTest, OddNameSkipsOnlyItsOwnMember) {
  Add("a\\b:c.txt", "colon");
  Add("d:e.txt", "colon");
  Add("a\\after.txt", "after");
  Add("last.txt", "last");
  TArchiver a;
  TStringList list;
  for (const char* n : {"a\\b:c.txt", "d:e.txt", "a\\after.txt", "last.txt"}) list.Add(n);
  std::vector<std::string> skipped = Extract(a, &list);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(skipped.size(), 2u);
  EXPECT_EQ(FilesUnder(target_), (std::vector<std::string>{"/a/after.txt", "/last.txt"}));
}

// With umask 027 the default 0666 becomes 0640; both a stored member and an LH5-coded one are
// checked, so both write paths have to apply it.
TEST_F(ExtractionTest, FilesGetReadWriteLessTheUmask) {
  Add("plain.txt", "p");
  Add("dir\\coded.txt", std::string(500, 'c'), cmLH5);
  mode_t old = ::umask(027);
  TArchiver a;
  Extract(a);
  ::umask(old);
  for (const char* f : {"/plain.txt", "/dir/coded.txt"}) {
    struct stat st;
    ASSERT_EQ(::stat((target_ + f).c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0640u) << f;
  }
}

TEST_F(ExtractionTest, ExistingNamesAreMatchedWithoutRegardToCase) {
  // The folder already holds entries; members replace them whatever their
  // case, even when many members go to the same folder.
  Put(target_ + "/Pages/INDEX.HTM", "old");
  // Members go to every seventh name, 0, 7 through 294, which is 43 names; Other8 is not among
  // them and keeps "old", and the total of 301 files proves that no differently cased copies were
  // created.
  for (int i = 0; i < 300; ++i) Put(target_ + "/Pages/Other" + std::to_string(i) + ".htm", "old");
  Add("\\pages\\index.htm", "new index");
  for (int i = 0; i < 300; i += 7) Add("\\pages\\other" + std::to_string(i) + ".htm", "new");
  Add("\\pages\\index.htm", "newer index");  // the second of the same name wins
  TArchiver a;
  EXPECT_TRUE(Extract(a).empty());
  EXPECT_FALSE(fs::exists(target_ + "/pages"));
  EXPECT_EQ(Slurp(target_ + "/Pages/INDEX.HTM"), "newer index");
  EXPECT_EQ(Slurp(target_ + "/Pages/Other7.htm"), "new");
  EXPECT_EQ(Slurp(target_ + "/Pages/Other8.htm"), "old");
  EXPECT_EQ(FilesUnder(target_).size(), 301u);
}

TEST_F(ExtractionTest, HandlerMayChooseAnotherFolder) {
  // The handler's folder is the caller's choice; only the file name is
  // taken from the member there.
  Add("a\\one.txt", "one");
  Add("b\\two.txt", "two");
  std::string chosen = tmp_.Path() + "/chosen";
  TArchiver a;
  // The handler receives the full member path and replaces its folder with chosen, keeping only
  // the file name.
  a.OnCheckFile = [&](std::string& path, TCProcessMode) { path = chosen + "/" + ExtractFileName(path); };
  EXPECT_TRUE(Extract(a).empty());
  EXPECT_EQ(Slurp(chosen + "/one.txt"), "one");
  EXPECT_EQ(Slurp(chosen + "/two.txt"), "two");
  EXPECT_TRUE(FilesUnder(target_).empty());
}

TEST_F(ExtractionTest, ExpandingIntoMemoryIsCapped) {
  Add("big", std::string(5000, 'x'), cmRLE);
  Add("small", std::string(1000, 'y'), cmLZH);
  TArchiver a;
  a.Key = kSystemKey;
  a.MemoryExpandLimit = 4096;
  TMemoryStream m;
  // The 5000-byte member is over the 4096 limit and throws before writing anything, so m stays
  // empty; the 1000-byte member fits.
  EXPECT_THROW(a.ExpandStreamFromArchive(archive_, m, "big"), EMemberTooLarge);
  EXPECT_EQ(m.Size(), 0);
  a.ExpandStreamFromArchive(archive_, m, "small");
  EXPECT_EQ(m.ToString(), std::string(1000, 'y'));
  // Files are not held in memory and are not limited.
  a.SetTargetPath(target_);
  a.ExpandFiles(archive_, nullptr);
  EXPECT_EQ(Slurp(target_ + "/big"), std::string(5000, 'x'));
}

TEST_F(ExtractionTest, HonestHugeSizeIsRefusedBeforeDecoding) {
  // A member that says it expands to 2 GB: with the default limit it is
  // refused at once, before a byte is decoded or allocated.
  Add("bomb", std::string(3000, 'z'), cmRLE);
  std::string bytes = Slurp(archive_);
  int32_t huge = 0x7FFFFFFF;
  // The four bytes at offset 29 are overwritten with 0x7FFFFFFF, which is 2147483647, the figure
  // the test expects to find quoted in the error message as the member's size.
  std::memcpy(&bytes[21 + 8], &huge, 4);
  Put(archive_, bytes);
  TArchiver a;
  a.Key = kSystemKey;
  TMemoryStream m;
  try {
    a.ExpandStreamFromArchive(archive_, m, "bomb");
    FAIL() << "expanded";
  } catch (const EMemberTooLarge& e) {
    EXPECT_NE(e.Message().find("2147483647"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(m.Size(), 0);
}

}  // namespace
