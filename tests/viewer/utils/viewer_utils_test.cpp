// The viewer's small routines: link names, file names and directory parts,
// rounding, deleting files and the temporary directory.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"
#include "viewer/utils/viewer_utils.h"

namespace {

struct TextCase {
  std::string in, want;
};

TEST(ViewerUtils, NormalizeLinkName) {
  struct Case {
    std::string in;
    bool keep_case;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"My%20Page.htm", false, "my page.htm"},
      {"My%20Page.htm", true, "My Page.htm"},
      {"%41bc", false, "bc"},  // a leading escape is dropped undecoded
      {"  Sub/A%2eHtm  ", false, "sub\\a.htm"},
      {"file:///c|/x%5Fy", false, "c:\\x_y"},
      {"%", false, ""},
      // Not two hexadecimal digits: the "%" stays and the scan goes on.
      {"100%.htm", false, "100%.htm"},
      {"a%4", false, "a%4"},
      {"a%zz%41", true, "a%zzA"},
      // A decoded "%" is not decoded a second time.
      {"a%2541", false, "a%41"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeLinkName(c.in, c.keep_case), c.want) << c.in;
}

TEST(ViewerUtils, FileNamesAndDirectories) {
  const std::vector<TextCase> names = {
      {"dir/sub/Snd.WAV", "Snd.WAV"}, {"c:\\x\\y.mid", "y.mid"}, {"plain", "plain"}, {"dir/", ""}};
  for (const auto& c : names) EXPECT_EQ(extraeNombre(c.in), c.want) << c.in;
  const std::vector<TextCase> dirs = {{"c:\\a", "c:\\a\\"}, {"c:\\a\\", "c:\\a\\"}, {"", "\\"}};
  for (const auto& c : dirs) {
    std::string d = c.in;
    ajustaDir(d);
    EXPECT_EQ(d, c.want) << c.in;
  }
}

TEST(ViewerUtils, DirectoryParts) {
  const std::vector<TextCase> strips = {
      {"a\\b\\", "a\\"}, {"a\\", ""}, {"a/b/", "a/"}, {"", ""}, {"\\", ""}, {"a\\b", "a\\"}};
  for (const auto& c : strips) EXPECT_EQ(stripLastDir(c.in), c.want) << c.in;
}

TEST(ViewerUtils, FloatToTextRounds) {
  struct Case {
    long double x;
    int want;
  };
  const std::vector<Case> cases = {{2.4L, 2},  {2.5L, 3},          {-2.5L, -3},       {-0.4L, 0},
                                   {99.99L, 100}, {1e12L, INT_MAX}, {-1e12L, INT_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(floatToText(c.x), c.want) << static_cast<double>(c.x);
}

TEST(ViewerUtils, BorrafileDeletesQuietly) {
  TestTempDir tmp("fvborra");
  std::string path = tmp.Path() + "/gone.tmp";
  std::ofstream(path) << "x";
  ASSERT_TRUE(FileExists(path));
  borrafile(StoredPath(path));
  EXPECT_FALSE(FileExists(path));
  borrafile(StoredPath(path));  // missing: no error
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
      if (s.set) setenv(s.name.c_str(), s.value.c_str(), 1);
      else unsetenv(s.name.c_str());
    }
  }
  struct Saved {
    std::string name, value;
    bool set;
  };
  // Made before SetUp clears the variables, so under the test run's own
  // temporary directory.
  TestTempDir made_{"fv_Viewer_Temp_"};
  std::vector<Saved> saved_;
};

TEST_F(TempDirectoryTest, ChoosesTmpdirThenTmpThenTemp) {
  const std::string& made = made_.Path();
  struct Case {
    const char* tmp;
    const char* temp;
    const char* tmpdir;
    std::string want_native;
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
    std::string d = tempDirectory();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '\\') << d;
    EXPECT_EQ(d.substr(0, 2), "c:") << d;
    EXPECT_EQ(NativePath(d), c.want_native) << d;
  }
}

}  // namespace
