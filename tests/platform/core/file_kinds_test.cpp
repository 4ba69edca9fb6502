/*
 * Checks IsPageName and IsPictureName together against one table of names, each case giving the
 * expected answer for both.
 */
#include "platform/core/file_kinds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(FileKinds, PagesAndPicturesByTheirExactExtension) {
  struct Case {
    std::string name;
    bool page, picture;
  };
  // A name counts only by the ending after its last dot, in any case: "a.htmx", "a.jpegs" and
  // "a.gif.txt" are refused, and so is "v1.htm\\readme", whose dot lies before the final part.
  const std::vector<Case> cases = {
      {"a.htm", true, false},        {"c:\\p\\A.HTML", true, false}, {"a.htmx", false, false},
      {"a.ht", false, false},        {"v1.htm\\readme", false, false}, {"a.gif", false, true},
      {"a.JPG", false, true},        {"a.jpeg", false, true},        {"a.Png", false, true},
      {"a.bmp", false, true},        {"notes.b", false, false},      {"notes.p", false, false},
      {"a.jpegs", false, false},     {"a.gif.txt", false, false},    {"noext", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPageName(c.name), c.page) << c.name;
    EXPECT_EQ(IsPictureName(c.name), c.picture) << c.name;
  }
}

}  // namespace
