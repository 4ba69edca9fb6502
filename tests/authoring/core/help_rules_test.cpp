// The help window's rules: the member prefix read from the help file's
// member list, member names, the link rule, the window's share of the
// screen, and the history's Back steps.
#include "authoring/core/help_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpRulesTest, MemberPrefixComesFromTheIndexPagesMember) {
  struct Case {
    std::vector<std::string> members;
    std::string want;
  };
  const Case cases[] = {
      {{"config.ttt", "\\home\\ann\\docs\\help\\02.htm", "\\home\\ann\\docs\\help\\01.htm"}, "\\home\\ann\\docs\\help\\"},
      {{"\\x\\HELP\\01.HTM"}, "\\x\\HELP\\"},                   // any case
      {{"\\a\\b\\101.htm", "\\a\\01.htm"}, "\\a\\"},            // "101.htm" is no index page
      {{"01.htm", "\\01.htmx", "filelist.ttt"}, ""},           // no "\01.htm" at the end
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpMemberPrefix(c.members), c.want) << c.want;
}

TEST(HelpRulesTest, MemberNamesAreLowerCaseWithBackslashes) {
  EXPECT_EQ(HelpMemberName("\\w\\Help\\", "02.HTM"), "\\w\\help\\02.htm");
  EXPECT_EQ(HelpMemberName("\\w\\help\\", "pics/Logo.bmp"), "\\w\\help\\pics\\logo.bmp");
}

TEST(HelpRulesTest, LinkTable) {
  struct Case {
    const char* src;
    THelpLink kind;
    const char* page;
    const char* anchor;
  };
  const Case cases[] = {
      {"http://example.org/", THelpLink::Shell, "http://example.org/", ""},
      {"mailto:help@example.org", THelpLink::Shell, "mailto:help@example.org", ""},
      {"HTTP://example.org/", THelpLink::Page, "HTTP://example.org/", ""},  // exact comparison
      {" http://example.org/", THelpLink::Page, " http://example.org/", ""},
      {"02.htm", THelpLink::Page, "02.htm", ""},
      {"_3.htm#logo", THelpLink::Page, "_3.htm", "#logo"},
      {"#top", THelpLink::Page, "", "#top"},
      {"a.htm#b#c", THelpLink::Page, "a.htm", "#b#c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyHelpLink(c.src), c.kind) << c.src;
    std::string page, anchor;
    SplitHelpName(c.src, page, anchor);
    EXPECT_EQ(page, c.page) << c.src;
    EXPECT_EQ(anchor, c.anchor) << c.src;
  }
}

TEST(HelpRulesTest, WindowShareOfTheScreen) {
  struct Case {
    int sw, sh, w, h;
  };
  const Case cases[] = {
      {640, 480, 640, 480},    // the whole screen
      {800, 600, 720, 540},    // 90 %
      {1024, 768, 816, 608},   // 80 %
      {641, 480, 576, 432},    // the first width above 640
      {1920, 1080, 1536, 864},
  };
  for (const Case& c : cases) {
    THelpWindowSize s = HelpWindowSize(c.sw, c.sh);
    EXPECT_EQ(s.Width, c.w) << c.sw;
    EXPECT_EQ(s.Height, c.h) << c.sw;
  }
}

// Visits (names as loadStream receives them; the page pane's page is the
// last page visited) and then Back presses, with the step each press gives.
TEST(HelpHistoryTest, BackTable) {
  using K = THelpBackStep::Kind;
  struct Step {
    K kind;
    const char* page;
    const char* anchor;
  };
  struct Case {
    const char* what;
    std::vector<std::string> visits;
    std::vector<Step> backs;
    std::vector<std::string> left;  // the names left afterwards
  };
  const Case cases[] = {
      {"one page: Back does nothing", {"02.htm"}, {{K::None, "", ""}}, {"02.htm"}},
      {"A, B, C: Back twice shows B, then A", {"a.htm", "b.htm", "c.htm"},
       {{K::Load, "b.htm", ""}, {K::Load, "a.htm", ""}, {K::None, "", ""}}, {"a.htm"}},
      {"jump to x in A, then B: Back loads A at x", {"a.htm", "#x", "b.htm"},
       {{K::Load, "a.htm", "#x"}, {K::Load, "a.htm", ""}}, {"a.htm"}},
      {"two jumps in A: Back scrolls to the first", {"a.htm", "#x", "#y"},
       {{K::Load, "a.htm", "#x"}, {K::Load, "a.htm", ""}}, {"a.htm"}},
      {"three jumps: Back scrolls between jumps", {"a.htm", "#x", "#y", "#z"},
       {{K::Scroll, "", "#y"}, {K::Load, "a.htm", "#x"}}, {"a.htm", "#x"}},
      {"a page link with an anchor", {"a.htm", "b.htm#s"}, {{K::Load, "a.htm", ""}}, {"a.htm"}},
      {"back to a page link with an anchor", {"b.htm#s", "c.htm"}, {{K::Load, "b.htm", "#s"}}, {"b.htm#s"}},
      // Jumps in A, then page B: Back to A's jumps loads A, never scrolls B.
      {"jumps in A, then B", {"a.htm", "#x", "#y", "b.htm"},
       {{K::Load, "a.htm", "#y"}, {K::Load, "a.htm", "#x"}}, {"a.htm", "#x"}},
      {"a jump before any page", {"#x", "b.htm"}, {{K::Scroll, "", "#x"}}, {"#x"}},
  };
  for (const Case& c : cases) {
    THelpHistory h;
    std::string shown;
    for (const std::string& v : c.visits) {
      h.Add(v, shown);
      std::string anchor;
      if (v[0] != '#') SplitHelpName(v, shown, anchor);
    }
    for (size_t i = 0; i < c.backs.size(); ++i) {
      THelpBackStep s = h.Back(shown);
      EXPECT_EQ(s.kind, c.backs[i].kind) << c.what << " back " << i;
      EXPECT_EQ(s.page, c.backs[i].page) << c.what << " back " << i;
      EXPECT_EQ(s.anchor, c.backs[i].anchor) << c.what << " back " << i;
      if (s.kind == K::Load) shown = s.page;
    }
    EXPECT_EQ(h.Names(), c.left) << c.what;
  }
}

TEST(HelpHistoryTest, IsCappedAndKeepsTheNewest) {
  THelpHistory h;
  h.Add("first.htm", "");
  for (size_t i = 0; i < THelpHistory::MaxEntries + 50; ++i) h.Add(i % 2 ? "#a" : "p" + std::to_string(i) + ".htm", "p.htm");
  EXPECT_EQ(h.Count(), THelpHistory::MaxEntries);
  EXPECT_NE(h.Names().front(), "first.htm");
  // Back walks down to the oldest entry kept and stops there.
  size_t steps = 0;
  while (h.Back("x.htm").kind != THelpBackStep::None) ++steps;
  EXPECT_EQ(steps, THelpHistory::MaxEntries - 1);
  EXPECT_EQ(h.Count(), 1u);
}

}  // namespace
