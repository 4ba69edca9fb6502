// The viewer's small routines: link names, file names, directory parts and
// rounding.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/utils/viewer_utils.h"

namespace {

// Pairs an input with the expected output for the routines that take one string.
struct TextCase {
  std::string in, want;
};

TEST(ViewerUtils, NormalizeLinkName) {
  struct Case {
    std::string in;
    bool keep_case;
    std::string want;
  };
  // Traced: "  Sub/A%2eHtm  " is trimmed, "/" becomes "\\", "%2e" becomes ".", and the result is
  // lowercased to "sub\\a.htm".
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
  // The name is the text after the last "/" or "\\": the whole string when there is no separator,
  // and empty when the string ends in one.
  for (const auto& c : names) EXPECT_EQ(extraeNombre(c.in), c.want) << c.in;
}

TEST(ViewerUtils, DirectoryParts) {
  const std::vector<TextCase> strips = {
      {"a\\b\\", "a\\"}, {"a\\", ""}, {"a/b/", "a/"}, {"", ""}, {"\\", ""}, {"a\\b", "a\\"}};
  // The last component is dropped together with a trailing separator, so "a\\b\\" and "a\\b" both
  // give "a\\".
  for (const auto& c : strips) EXPECT_EQ(stripLastDir(c.in), c.want) << c.in;
}

TEST(ViewerUtils, LinkPathsReadFromTheirFolder) {
  struct JoinCase {
    std::string dir, path, want;
    bool climbs, above_top;
  };
  // ClimbsAboveTop reads only the path, so "..\\c" counts as above the top even though the folder
  // "a\\" could absorb it. Traced: "a\\b\\" plus three ".." uses up "b" and "a", and the third
  // ".." is dropped, which gives "x.htm".
  const std::vector<JoinCase> cases = {
      {"", "./b.html", "b.html", false, false},
      {"mod\\", ".\\b.html", "mod\\b.html", false, false},
      {"a\\", "b\\.\\c.htm", "a\\b\\c.htm", false, false},
      {"", "sub\\..\\x.htm", "x.htm", true, false},
      {"a\\b\\", "..\\..\\..\\x.htm", "x.htm", true, true},  // never above the top
      {"a\\", "..\\c\\.\\x.htm", "c\\x.htm", true, true},
      {"a\\", "v1..2.htm", "a\\v1..2.htm", false, false},  // two dots in a name climb nothing
      {"a\\", "sub/page.htm", "a\\sub\\page.htm", false, false},
      {"a\\b\\", "../../x.htm", "x.htm", true, true},
      {"a\\", "./sub/../page.htm", "a\\page.htm", true, false},
      {"a\\\\", "b\\\\c.htm", "a\\b\\c.htm", false, false},
      {"a\\", "..", "", true, true},
      {"", "./x/./../../y", "y", true, true},
      {"", "", "", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinLinkPath(c.dir, c.path), c.want) << c.dir << " + " << c.path;
    EXPECT_EQ(ClimbsUp(c.path), c.climbs) << c.path;
    EXPECT_EQ(ClimbsAboveTop(c.path), c.above_top) << c.path;
  }
  // "/" separates components for ClimbsUp just as "\\" does.
  EXPECT_TRUE(ClimbsUp("a/../b"));
}

TEST(ViewerUtils, FloatToTextRounds) {
  struct Case {
    long double x;
    int want;
  };
  // Halves round away from zero (2.5 gives 3, -2.5 gives -3), values beyond int clamp to INT_MAX
  // or INT_MIN, and NaN gives 0.
  const std::vector<Case> cases = {{2.4L, 2},  {2.5L, 3},          {-2.5L, -3},       {-0.4L, 0},
                                   {99.99L, 100}, {1e12L, INT_MAX}, {-1e12L, INT_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(floatToText(c.x), c.want) << static_cast<double>(c.x);
}

}  // namespace
