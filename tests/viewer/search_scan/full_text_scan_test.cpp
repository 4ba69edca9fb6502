// The full-text scan of a page, which members are searched, and the
// keyword index lookup.
#include "viewer/search_scan/full_text_scan.h"

#include <gtest/gtest.h>

namespace {

TEST(FullTextScan, Cases) {
  using R = TScanResult;
  struct Case {
    const char* page;
    const char* words;
    bool match_case;
    R expected;
  };
  const Case cases[] = {
      {"<html><p>An apple a day</p>", "apple", false, R::Found},
      {"<html><p>An Apple a day</p>", "apple", false, R::Found},
      {"<html><p>An APPLE a day</p>", "apple", false, R::Found},
      {"<html><p>An Apple a day</p>", "apple", true, R::NotFound},
      {"<html><p>An Apple a day</p>", "Apple", true, R::Found},
      // Windows-1252 letters have case forms too.
      {"<html><p>CR\xC8ME br\xFBl\xE9" "e</p>", "cr\xE8me", false, R::Found},
      // A tag inside the words breaks them.
      {"<html><p>Ap<b>ple</b></p>", "apple", false, R::NotFound},
      // Text inside tags and in the first tag is never found.
      {"<html><img alt=\"apple\"></html>", "apple", false, R::NotFound},
      {"<apple><p>pear</p>", "apple", false, R::NotFound},
      // A short first tag does not hide the text after it.
      {"<p>apple pie", "apple", false, R::Found},
      // Between tags, the scan continues after a partial match.
      {"<html>aapple", "apple", false, R::Found},
      {"<html>appl", "apple", false, R::NotFound},
      {"<html><b>a</b>pple", "apple", false, R::NotFound},
      // A page without a tag has no text to search.
      {"apple", "apple", false, R::NotFound},
      {"", "apple", false, R::NotFound},
      {"<html>apple", "", false, R::NotFound},
      // A "<" never closed stops the page.
      {"<html><p>pear <b unclosed apple", "apple", false, R::UnclosedTag},
      // ...but a find before it stands.
      {"<html><p>apple <b unclosed", "apple", false, R::Found},
      // The first tag never closed: nothing to search.
      {"<html apple", "apple", false, R::NotFound},
      {"<html>ends in a tag <", "apple", false, R::UnclosedTag},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanPage(c.page, c.words, c.match_case), c.expected) << c.page;
}

// The scan reads the text a page shows: style sheets, scripts and comments
// are no text, and a page that declares UTF-8 is read as its characters
// (Windows-1252, "?" for the others), as it is shown.
TEST(FullTextScan, OnlyTheTextThePageShows) {
  using R = TScanResult;
  struct Case {
    const char* what;
    std::string page;
    const char* words;
    R expected;
  };
  const std::string zoe = "<p>Zo\xC3\xAB and \xC3\x9E\xC3\xB3r\xC3\xB0" "arson \xE2\x86\x92next</p>";
  const Case cases[] = {
      {"a style sheet in the head",
       "<html><head><style type=\"text/css\">body { font: 12pt serif }</style></head><body><p>x</p>", "font",
       R::NotFound},
      {"a style sheet in the body", "<html><body><STYLE>p.font { }</STYLE><p>x</p>", "font", R::NotFound},
      {"text after a style sheet whose end tag has capitals and a blank",
       "<html><head><style><!-- p > b { font: x } --></Style ></head><body>fonts", "font", R::Found},
      {"an end tag that only begins like the style's", "<html><style>a</styles> font</style>", "font",
       R::NotFound},
      {"an empty style element has no content", "<html><style/><p>font", "font", R::Found},
      {"a tag that only begins with the name", "<html><styles>font</styles>", "font", R::Found},
      {"a script", "<html><body><script>document.write(\"<b>font</b>\")</script><p>x", "font", R::NotFound},
      {"a \"<\" in a script opens no tag", "<html><script>if (a < b) c();</script><p>apple", "apple", R::Found},
      {"a script never ended hides the rest", "<html><script>var x;<p>apple", "apple", R::NotFound},
      {"a comment with a \">\" in it", "<html><!-- a > font --><p>x", "font", R::NotFound},
      {"a style tag inside a comment", "<html><!-- old > <style> --><p>pear", "pear", R::Found},
      {"a comment never closed", "<html><!-- font", "font", R::UnclosedTag},
      {"UTF-8 by META charset", "<html><head><meta charset=\"utf-8\"></head><body>" + zoe, "zo\xEB", R::Found},
      {"UTF-8 by Content-Type",
       "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"></HEAD>" + zoe,
       "\xDE\xF3r\xF0" "arson", R::Found},
      {"UTF-8 by byte-order mark", "\xEF\xBB\xBF<html>" + zoe, "ZO\xCB", R::Found},
      {"a character Windows-1252 lacks is \"?\"", "\xEF\xBB\xBF<html>" + zoe, "?next", R::Found},
      {"the bytes of a UTF-8 page are not its text", "\xEF\xBB\xBF<html>" + zoe, "Zo\xC3\xAB", R::NotFound},
      {"a page that declares nothing keeps its bytes", "<html>" + zoe, "Zo\xC3\xAB", R::Found},
      {"...and its Windows-1252 text", "<html><p>Zo\xEB</p>", "zo\xEB", R::Found},
      {"a page that declares another charset", "<html><meta charset=\"iso-8859-1\">" + zoe, "zo\xEB", R::NotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanPage(c.page, c.words, false), c.expected) << c.what;
}

TEST(FullTextScan, WhichMembersAreSearched) {
  struct Case {
    const char* member;
    bool searched;
  };
  const Case cases[] = {{"\\pub\\a.htm", true},   {"\\pub\\a.html", true},  {"\\pub\\a.HTM", true},
                        {"\\pub\\a.ht", false},   {"\\pub\\a.txt", false},  {"\\pub.htm\\readme", false},
                        {"\\pub\\a.htmx", false}, {"\\pub\\a.htm5", false}, {"\\pub\\noext", false}};
  for (const Case& c : cases)
    EXPECT_EQ(SearchedPages({c.member}, "\\pub\\", {}).size(), c.searched ? 1u : 0u) << c.member;

  const std::vector<std::string> exclusions = {"sub\\page.htm", "Other.HTM"};
  EXPECT_TRUE(ExcludedFromSearch("\\books\\guide\\sub\\page.htm", "\\books\\guide\\", exclusions));
  // Entries keep the case of the file dialog; the comparison does not care.
  EXPECT_TRUE(ExcludedFromSearch("\\books\\guide\\other.htm", "\\books\\guide\\", exclusions));
  EXPECT_FALSE(ExcludedFromSearch("\\books\\guide\\page.htm", "\\books\\guide\\", exclusions));
  EXPECT_FALSE(ExcludedFromSearch("\\books\\guide\\sub\\page.htm", "\\books\\guide\\", {}));
}

// The pages a search reads: each member once however many spellings of
// case the list gives it, excluded pages and other files left out, in list
// order.
TEST(FullTextScan, EachMemberIsSearchedOnce) {
  const std::vector<std::string> members = {
      "\\pub\\a.htm", "\\PUB\\A.htm", "\\pub\\notes.txt", "\\pub\\b.html", "\\pub\\sub\\e.htm",
      "\\pub\\a.htm", "\\pub\\B.html", "\\pub\\SUB\\E.htm", "\\pub\\c.htm"};
  EXPECT_EQ(SearchedPages(members, "\\pub\\", {"sub\\e.htm", ""}), (std::vector<size_t>{0, 3, 8}));
  EXPECT_EQ(SearchedPages(members, "\\pub\\", {}), (std::vector<size_t>{0, 3, 4, 8}));
  EXPECT_TRUE(SearchedPages({}, "\\pub\\", {"a.htm"}).empty());
}

TEST(FullTextScan, DamagedPagesAreNamedInOneNotice) {
  EXPECT_EQ(DamagedPageNames({"\\a.htm"}), "\\a.htm");
  EXPECT_EQ(DamagedPageNames({"\\a.htm", "\\b.htm", "\\c.htm"}), "\\a.htm, \\b.htm, \\c.htm");
  EXPECT_EQ(DamagedPageNames({"\\a.htm", "\\b.htm", "\\c.htm", "\\d.htm", "\\e.htm"}),
            "\\a.htm, \\b.htm, \\c.htm, \x85 (5)");
}

TEST(KeywordIndex, FindsTheKeywordsOwnRecord) {
  const std::string index =
      "c:\\books\\guide\\tools\\rake.htm\tgarden tools\trake\r\n"
      "c:\\books\\guide\\peas.htm\tPeas\tvegetables\r\n"
      "c:\\books\\guide\\pea.htm\tpea\r\n"
      "c:\\books\\guide\\tools.htm\tTools\tspade";
  struct Case {
    const char* keyword;
    const char* path;
  };
  const Case cases[] = {
      {"pea", "\\books\\guide\\pea.htm"},          // not the "peas" record before it
      {"PEAS", "\\books\\guide\\peas.htm"},
      {"tools", "\\books\\guide\\tools.htm"},      // not the page whose path holds \tools\ .
      {"garden tools", "\\books\\guide\\tools\\rake.htm"},
      {" spade ", "\\books\\guide\\tools.htm"},    // the last record, without CR LF
      {"guide", ""},                               // in paths only
      {"rak", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeywordPagePath(index, c.keyword), c.path) << c.keyword;
  // Records without keywords, or shorter than a drive, give nothing.
  EXPECT_EQ(KeywordPagePath("x\tpea", "pea"), "");
  EXPECT_EQ(KeywordPagePath("\r\n\t\t\r\n", "pea"), "");
}

}  // namespace
