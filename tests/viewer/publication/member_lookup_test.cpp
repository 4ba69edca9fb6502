/*
 * Tests TMemberLookup, which maps a name from a page to a member of the publication's listing,
 * along with the helpers saca1dir, FindUnique and TExternalImageNames. Find takes the request plus
 * the current and previous directories, relative to BaseDir, and returns the full member name, or
 * an empty string for none. The table shows which places are tried: the current directory before
 * the previous one, and exact matches anywhere before case-blind ones. It also covers how drives,
 * file URLs, percent escapes, dot segments and Windows-1252 text are turned into member names.
 */
#include "viewer/publication/member_lookup.h"

#include <gtest/gtest.h>

namespace {

// One Find call. Base becomes BaseDir; current and previous are directories below it, empty or
// ending in a backslash; expected is the member Find must return, empty for none; what labels a
// failing row.
struct LookupCase {
  const char* what;
  std::vector<std::string> members;
  std::string base, current, previous, request, expected;
};

TEST(MemberLookup, PlacesInOrderFromThePagesFolder) {
  const std::vector<LookupCase> cases = {
      {"current directory", {"\\pub\\a\\sub\\page.htm"}, "\\pub\\", "a\\", "", "sub/page.htm",
       "\\pub\\a\\sub\\page.htm"},
      {"previous directory", {"\\pub\\b\\sub\\page.htm"}, "\\pub\\", "a\\", "b\\", "sub/page.htm",
       "\\pub\\b\\sub\\page.htm"},
      {"current before previous", {"\\pub\\b\\p.htm", "\\pub\\a\\p.htm"}, "\\pub\\", "a\\", "b\\", "p.htm",
       "\\pub\\a\\p.htm"},
      {"shorter current directory", {"\\pub\\a\\sub\\page.htm"}, "\\pub\\", "a\\b\\c\\", "", "sub/page.htm",
       "\\pub\\a\\sub\\page.htm"},
      // Another folder's file of the same name is not the one named: a
      // missing picture stays missing.
      {"file name elsewhere is missing", {"\\other\\x\\page.htm", "\\else\\page.htm"}, "\\pub\\", "", "",
       "sub/page.htm", ""},
      {"a sibling folder's logo is missing", {"\\pub\\a\\logo.png", "\\pub\\b\\logo.png"}, "\\pub\\",
       "c\\d\\", "", "logo.png", ""},
      {"another folder's logo from a top-level folder", {"\\pub\\a\\logo.png", "\\pub\\b\\logo.png"},
       "\\pub\\", "e\\", "", "logo.png", ""},
      {"a logo in a folder above is found", {"\\pub\\a\\logo.png", "\\pub\\c\\logo.png"}, "\\pub\\",
       "c\\d\\", "", "logo.png", "\\pub\\c\\logo.png"},
      {"request lower-cased", {"\\pub\\sub\\page.htm"}, "\\pub\\", "", "", "SUB/Page.HTM", "\\pub\\sub\\page.htm"},
      // Members with capitals: not matched exactly, then found when the
      // places are tried again without regard to case.
      {"member with capitals", {"\\pub\\Sub\\Page.htm"}, "\\pub\\", "", "", "sub/page.htm",
       "\\pub\\Sub\\Page.htm"},
      {"capitals in another folder by file name", {"\\Other\\Page.htm"}, "\\pub\\", "", "", "Page.htm", ""},
      {"an exact match anywhere wins over a case-blind one in the current directory",
       {"\\pub\\a\\P.htm", "\\pub\\p.htm"}, "\\pub\\", "a\\", "", "p.htm", "\\pub\\p.htm"},
      {"capitals in the base folder", {"\\Books\\Garden\\Index.htm"}, "\\books\\garden\\", "", "",
       "index.htm", "\\Books\\Garden\\Index.htm"},
      {"another base folder", {"\\books\\garden\\pages\\spring.htm"}, "\\books\\garden\\", "pages\\", "",
       "spring.htm", "\\books\\garden\\pages\\spring.htm"},
      {"drive dropped, no base", {"\\pub\\x.htm"}, "\\base\\", "", "", "C:\\pub\\x.htm", "\\pub\\x.htm"},
      {"drive dropped from a sub-folder", {"\\y.htm", "\\pub\\a\\y.htm"}, "\\pub\\", "a\\", "", "d:\\y.htm",
       "\\y.htm"},
      {"dot-dot climbs the directory", {"\\pub\\a\\c.htm"}, "\\pub\\", "a\\b\\", "", "../c.htm",
       "\\pub\\a\\c.htm"},
      // A name that climbs names one place: another folder's file of that
      // name does not answer for a missing one.
      {"dot-dot missing is missing", {"\\pub\\x\\logo.png", "\\pub\\logo.png"}, "\\pub\\", "a\\b\\c\\",
       "", "../../logo.png", ""},
      {"dot-dot found in its place", {"\\pub\\x\\logo.png", "\\pub\\a\\logo.png"}, "\\pub\\",
       "a\\b\\c\\", "", "../../logo.png", "\\pub\\a\\logo.png"},
      {"dot-dot in other case", {"\\pub\\a\\Logo.png"}, "\\pub\\", "a\\b\\", "", "../logo.png",
       "\\pub\\a\\Logo.png"},
      {"percent escapes decoded", {"\\pub\\my page.htm"}, "\\pub\\", "", "", "my%20page.htm",
       "\\pub\\my page.htm"},
      {"file URL", {"\\pub\\p.htm"}, "\\pub\\", "", "", "file:///pub/p.htm", "\\pub\\p.htm"},
      // A name from the root: that path, or that path below the base.
      {"from the root below the base", {"\\pub\\img\\logo.png", "\\pub\\a\\img\\logo.png"}, "\\pub\\",
       "a\\", "", "/img/logo.png", "\\pub\\img\\logo.png"},
      {"from the root, not elsewhere", {"\\pub\\a\\img\\logo.png"}, "\\pub\\", "a\\", "", "/img/logo.png", ""},
      // Dot segments as the web reads them: "." the folder itself, ".." its
      // parent, never above the base.
      {"dot-slash from the top folder", {"\\pub\\b.html"}, "\\pub\\", "", "", "./b.html", "\\pub\\b.html"},
      {"dot-slash from a sub-folder", {"\\pub\\mod\\b.html", "\\pub\\b.html"}, "\\pub\\", "mod\\", "",
       "./b.html", "\\pub\\mod\\b.html"},
      {"a dot inside the path", {"\\pub\\a\\b.htm"}, "\\pub\\", "", "", "a/./b.htm", "\\pub\\a\\b.htm"},
      {"down and up again", {"\\pub\\x.htm", "\\pub\\sub\\x.htm"}, "\\pub\\", "", "", "sub/../x.htm",
       "\\pub\\x.htm"},
      {"up from a sub-folder then down", {"\\pub\\a\\c\\x.htm"}, "\\pub\\", "a\\b\\", "", "../c/./x.htm",
       "\\pub\\a\\c\\x.htm"},
      {"never above the base", {"\\pub\\x.htm", "\\x.htm"}, "\\pub\\", "a\\", "", "../../../x.htm",
       "\\pub\\x.htm"},
      {"two dots inside a file name climb nothing", {"\\pub\\a\\v1..2.htm"}, "\\pub\\", "a\\", "",
       "v1..2.htm", "\\pub\\a\\v1..2.htm"},
      {"dots from the root", {"\\pub\\img\\logo.png"}, "\\pub\\", "a\\", "", "/x/../img/./logo.png",
       "\\pub\\img\\logo.png"},
      // Names meet member names in UTF-8: a name of Windows-1252 text (what
      // a page that declares UTF-8 is read into) finds the member stored
      // as the file system's bytes, as the UTF-8 bytes themselves do.
      {"accented name as Windows-1252 text", {"\\pub\\\xC3\xA9t\xC3\xA9.gif"}, "\\pub\\", "", "",
       "\xE9t\xE9.gif", "\\pub\\\xC3\xA9t\xC3\xA9.gif"},
      {"accented name as UTF-8 bytes", {"\\pub\\caf\xC3\xA9.htm"}, "\\pub\\", "", "", "caf\xC3\xA9.htm",
       "\\pub\\caf\xC3\xA9.htm"},
      {"accented name in another case", {"\\pub\\Caf\xC3\xA9.htm"}, "\\pub\\", "", "", "caf\xE9.htm",
       "\\pub\\Caf\xC3\xA9.htm"},
      {"nothing matches", {"\\pub\\a.htm"}, "\\pub\\", "", "", "b.htm", ""},
      {"empty name", {"\\pub\\a.htm"}, "\\pub\\", "", "", "", ""},
  };
  // Each row gets a fresh lookup, so no member list or base carries over between rows.
  for (const auto& c : cases) {
    TMemberLookup lookup;
    lookup.SetMembers(c.members);
    lookup.BaseDir = c.base;
    // Dot segments never climb above the base: from a\\, "../../../x.htm" gives \\pub\\x.htm, not
    // \\x.htm, while "v1..2.htm" stays a plain file name. A drive letter is dropped and the rest
    // read from the root, so "C:\\pub\\x.htm" finds \\pub\\x.htm even with base \\base\\.
    EXPECT_EQ(lookup.Find(c.request, c.current, c.previous), c.expected) << c.what;
  }
}

TEST(MemberLookup, HelpersCutDirectories) {
  // A path ending in a backslash loses its last folder ("a\\b\\c\\" to "a\\b\\", "a\\" to empty).
  // A leading backslash is dropped ("\\x" to "x"), and a name without one is returned unchanged.
  EXPECT_EQ(saca1dir("a\\b\\c\\"), "a\\b\\");
  EXPECT_EQ(saca1dir("a\\"), "");
  EXPECT_EQ(saca1dir("\\x"), "x");
  EXPECT_EQ(saca1dir("plain"), "plain");
}

TEST(MemberLookup, FirstMemberByFileNameWins) {
  TMemberLookup lookup;
  lookup.SetMembers({"\\a\\about.htm", "\\b\\about.htm"});
  // FindUnique compares only the file-name part, without regard to case, so "x/y\\ABOUT.HTM"
  // matches too. The first member in listing order wins, and an empty string means none.
  EXPECT_EQ(lookup.FindUnique("about.htm"), "\\a\\about.htm");
  EXPECT_EQ(lookup.FindUnique("x/y\\ABOUT.HTM"), "\\a\\about.htm");
  EXPECT_EQ(lookup.FindUnique("none.htm"), "");
}

TEST(MemberLookup, ExternalPicturesByTheirNameInUtf8) {
  const std::vector<std::string> list = {"a.gif", "\xC3\xA9t\xC3\xA9.gif"};
  // FileOf gives the 0-based list position as eight digits plus ".dat". Leading folders and "./"
  // are ignored, and the single-byte Windows-1252 form of a name matches the list's UTF-8 entry,
  // as the UTF-8 bytes themselves do.
  EXPECT_EQ(TExternalImageNames(list).FileOf("pics/\xE9t\xE9.gif"), "00000001.dat");
  EXPECT_EQ(TExternalImageNames(list).FileOf("\xC3\xA9t\xC3\xA9.gif"), "00000001.dat");
  EXPECT_EQ(TExternalImageNames(list).FileOf("./a.gif"), "00000000.dat");
}

}  // namespace
