#include "publication/publication_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "publication/scramble.h"

namespace {

// Settings lines joined with CR LF.
std::string SettingsText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A publication's members as a table in archive order; "config.ttt" is
// scrambled as the compiler stores it.
class TableMembers : public TPublicationMembers {
 public:
  explicit TableMembers(std::vector<std::pair<std::string, std::string>> members) : members_(std::move(members)) {
    for (auto& [name, bytes] : members_) {
      if (name != "config.ttt") continue;
      TMemoryStream s(bytes);
      scrambleStream(s);
      bytes = s.ToString();
    }
  }
  bool ExpandMember(const std::string& member, TMemoryStream& dest) const override {
    ++expansions[LowerCase(member)];
    if (on_expand) on_expand(member);
    bool found = false;
    for (const auto& [name, bytes] : members_)
      if (SameText(name, member)) {
        dest.WriteString(bytes);
        found = true;
      }
    return found;
  }
  std::vector<std::string> Listing() const override {
    std::vector<std::string> out;
    for (const auto& m : members_) out.push_back(m.first);
    return out;
  }
  // How often each member (lower-cased) was expanded.
  mutable std::map<std::string, int> expansions;
  std::function<void(const std::string&)> on_expand;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

TPublicationContents Read(const std::vector<std::pair<std::string, std::string>>& members) {
  return ReadPublicationContents(TableMembers(members));
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The members in the compiler's order: other files, config.ttt, logo,
// header, footer, pages, index.ttt, indexPal.ttt, filelist.ttt.
TEST(PublicationReader, TheWalkTakesOutTheSpecialMembers) {
  std::string filelist =
      "\\pub\\fonts\\deco.ttf\r\nconfig.ttt\r\nlogodrevalt\r\nheaderdrevalt.ttt\r\nfooterdrevalt.ttt\r\n"
      "\\pub\\index.htm\r\nindex.ttt\r\nindexPal.ttt\r\n";
  auto c = Read({{"\\pub\\fonts\\deco.ttf", "FONTBYTES"},
                 {"config.ttt", SettingsText({"[DIR]", "c:\\pub\\", "[HOME]", "c:\\pub\\index.htm",
                                              "[SEARCH]", "KEYWORD", "[TITLE]", "Garden"})},
                 {"logodrevalt", "BM-logo"},
                 {"headerdrevalt.ttt", "BM-h"},
                 {"footerdrevalt.ttt", "BM-f"},
                 {"\\pub\\index.htm", "<p>home</p>"},
                 {"index.ttt", "INDEX"},
                 {"indexPal.ttt", "rose\r\ntulip\r\n"},
                 {"filelist.ttt", filelist}});
  EXPECT_EQ(c.Members, (std::vector<std::string>{"\\pub\\index.htm"}));
  ASSERT_EQ(c.Fonts.size(), 1u);
  EXPECT_EQ(c.Fonts[0].first, "\\pub\\fonts\\deco.ttf");
  EXPECT_EQ(c.Fonts[0].second, "FONTBYTES");
  // indexPal.ttt is walked first (from the end) and index.ttt clears the
  // stream: it ends holding index.ttt only.
  EXPECT_EQ(c.Index, "INDEX");
  EXPECT_EQ(c.Keywords.ToVector(), (std::vector<std::string>{"rose", "tulip"}));
  EXPECT_TRUE(c.Logo);
  EXPECT_EQ(c.LogoBytes, "BM-logo");
  EXPECT_TRUE(c.Header);
  EXPECT_TRUE(c.Footer);
  EXPECT_EQ(c.PrintMarginTop, 3.0);
  EXPECT_EQ(c.PrintMarginBottom, 2.0);
  EXPECT_EQ(c.Options.Title, "Garden");
  EXPECT_EQ(c.Options.Search, "KEYWORD");
}

TEST(PublicationReader, WithoutAFileListTheArchiveListingIsTheMemberList) {
  auto c = Read({{"\\b\\x.htm", "x"}, {"config.ttt", SettingsText({"[SEARCH]", "BOTH", "[DIR]", "c:\\b\\"})},
                 {"\\b\\y.gif", "GIF"}, {"\\b\\Capital.TTF", "not a .ttf by its exact extension"}});
  EXPECT_EQ(c.Members, (std::vector<std::string>{"\\b\\x.htm", "\\b\\y.gif", "\\b\\Capital.TTF"}));
  EXPECT_TRUE(c.Fonts.empty());
  EXPECT_EQ(c.Options.Search, "FULL");  // no index.ttt
  EXPECT_FALSE(c.Logo);
  EXPECT_EQ(c.PrintMarginTop, 2.0);
}

TEST(PublicationReader, ExternalImagesListReadOnlyWithTheSetting) {
  auto with = Read({{"config.ttt", SettingsText({"[EXTERNAL]", "pics"})},
                    {"imagelist.ttt", "c:\\p\\a.gif\r\nc:\\p\\logo.gif\r\n"}});
  EXPECT_EQ(with.Options.External, "pics\\");
  EXPECT_EQ(with.ExternalImages, (std::vector<std::string>{"c:\\p\\a.gif", "c:\\p\\logo.gif"}));
  auto without = Read({{"config.ttt", SettingsText({"[TITLE]", "x"})}, {"imagelist.ttt", "c:\\p\\a.gif\r\n"}});
  EXPECT_TRUE(without.ExternalImages.empty());
}

TEST(PublicationReader, AnArchiveWithoutSettingsOpensWithDefaults) {
  auto c = Read({{"\\a.htm", "x"}});
  EXPECT_EQ(c.Options.FontSize, 12);
  EXPECT_TRUE(c.Options.Menu);
  EXPECT_EQ(c.Members, (std::vector<std::string>{"\\a.htm"}));
}

// A member list that names its members over and over (a few kilobytes of
// list, minutes of work before): each member is expanded and acted on
// once, the keyword list is its own lines once, and each page is listed
// once at its first entry.
TEST(PublicationReader, EachMemberIsActedOnOnceHoweverOftenItIsListed) {
  std::string filelist = "\\pub\\index.htm\r\nindex.ttt\r\n" + Repeat("indexPal.ttt\r\n\\pub\\deco.ttf\r\n", 2000) +
                         "\\pub\\DECO.ttf\r\n\\pub\\index.htm\r\nlogodrevalt\r\nlogodrevalt\r\n" +
                         "\\pub\\b.htm\r\n\\pub\\index.htm\r\nconfig.ttt\r\nconfig.ttt\r\n";
  TableMembers pub({{"config.ttt", SettingsText({"[TITLE]", "Listed again"})},
                    {"\\pub\\index.htm", "home"},
                    {"\\pub\\b.htm", "b"},
                    {"\\pub\\deco.ttf", "FONT"},
                    {"logodrevalt", "BM"},
                    {"index.ttt", "INDEX"},
                    {"indexPal.ttt", "rose\r\ntulip\r\n"},
                    {"filelist.ttt", filelist}});
  TPublicationContents c = ReadPublicationContents(pub);
  EXPECT_EQ(c.Members, (std::vector<std::string>{"\\pub\\index.htm", "\\pub\\b.htm"}));
  EXPECT_EQ(c.Keywords.ToVector(), (std::vector<std::string>{"rose", "tulip"}));
  EXPECT_EQ(c.Index, "INDEX");
  ASSERT_EQ(c.Fonts.size(), 1u) << "one member, whatever the case of its entries";
  EXPECT_EQ(c.Fonts[0].second, "FONT");
  EXPECT_EQ(c.LogoBytes, "BM");
  EXPECT_EQ(c.Options.Title, "Listed again");
  EXPECT_TRUE(c.BudgetNotice.empty()) << c.BudgetNotice;
  for (const auto& [member, times] : pub.expansions) EXPECT_EQ(times, 1) << member;
}

// Every bound of the opening budget: the opening goes on without what is
// beyond it, the settings are read all the same, and one notice tells it.
TEST(PublicationReader, OpeningStopsAtItsBudgetWithOneNotice) {
  std::vector<std::pair<std::string, std::string>> members = {
      {"config.ttt", SettingsText({"[TITLE]", "Bounded", "[SEARCH]", "BOTH"})},
      {"\\pub\\index.htm", "home"},
      {"index.ttt", "INDEX"},
      {"indexPal.ttt", Repeat("a\r\n", 5000)}};
  std::string filelist = "\\pub\\index.htm\r\nconfig.ttt\r\nindex.ttt\r\nindexPal.ttt\r\n";
  for (int i = 0; i < 10; ++i) {
    std::string font = "\\pub\\f" + std::to_string(i) + ".ttf";
    members.push_back({font, std::string(1000, static_cast<char>('0' + i))});
    filelist += font + "\r\n";
  }
  members.push_back({"filelist.ttt", filelist});
  struct Case {
    const char* bound;
    TOpeningBudget budget;
    size_t fonts, keywords;
  };
  const Case cases[] = {
      // The walk goes from the last entry: the fonts come first.
      {"bytes", {10 * 1000, 400000, 64}, 9, 0},
      // The member list's 14 lines and the settings' 4 come first.
      {"lines", {int64_t{128} << 20, 1000, 64}, 10, 1000 - 14 - 4},
      {"font faces", {int64_t{128} << 20, 400000, 3}, 3, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    TPublicationContents r = ReadPublicationContents(TableMembers(members), c.budget);
    EXPECT_EQ(r.Options.Title, "Bounded");
    EXPECT_EQ(r.Members, (std::vector<std::string>{"\\pub\\index.htm"}));
    EXPECT_EQ(r.Fonts.size(), c.fonts);
    EXPECT_EQ(r.Keywords.size(), c.keywords);
    EXPECT_NE(r.BudgetNotice.find("more than the viewer reads when opening"), std::string::npos) << r.BudgetNotice;
    EXPECT_NE(r.BudgetNotice.find(c.bound), std::string::npos) << r.BudgetNotice;
  }
  // Within the budget: no notice.
  TPublicationContents r = ReadPublicationContents(TableMembers(members));
  EXPECT_EQ(r.Fonts.size(), 10u);
  EXPECT_EQ(r.Keywords.size(), 5000u);
  EXPECT_TRUE(r.BudgetNotice.empty()) << r.BudgetNotice;
}

// A font collection costs as many fonts as it has faces, however small its
// file: its faces count against the budget, and a collection beyond what is
// left is dropped with the one notice, before the platform reads any face.
TEST(PublicationReader, FontFacesCountAgainstTheBudget) {
  auto collection = [](uint32_t faces) {
    std::string b = "ttcf" + std::string("\0\1\0\0", 4);
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(faces >> shift));
    return b + std::string(16, '\0');
  };
  EXPECT_EQ(FontFaceCount(collection(970000)), 970000);
  EXPECT_EQ(FontFaceCount(collection(0)), 1);
  EXPECT_EQ(FontFaceCount("OTTO a font"), 1);
  EXPECT_EQ(FontFaceCount("ttcf"), 1) << "too short to state a count";
  // The walk meets the last entry first: c.ttf, then b.ttf, then a.ttf.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"config.ttt", SettingsText({"[TITLE]", "Faces"})},
      {"\\pub\\a.ttf", "OTTO one face"},
      {"\\pub\\b.ttf", collection(970000)},
      {"\\pub\\c.ttf", collection(2)},
      {"filelist.ttt", "config.ttt\r\n\\pub\\a.ttf\r\n\\pub\\b.ttf\r\n\\pub\\c.ttf\r\n"}};
  struct Case {
    int64_t faces;
    std::vector<std::string> taken;
  } cases[] = {
      {64, {"\\pub\\c.ttf", "\\pub\\a.ttf"}},
      {3, {"\\pub\\c.ttf", "\\pub\\a.ttf"}},
      {2, {"\\pub\\c.ttf"}},
      {1, {"\\pub\\a.ttf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces);
    TPublicationContents r = ReadPublicationContents(TableMembers(members), {int64_t{128} << 20, 400000, c.faces});
    std::vector<std::string> taken;
    for (const auto& font : r.Fonts) taken.push_back(font.first);
    EXPECT_EQ(taken, c.taken);
    EXPECT_NE(r.BudgetNotice.find(std::to_string(c.faces) + " font faces"), std::string::npos) << r.BudgetNotice;
    EXPECT_EQ(r.Options.Title, "Faces");
  }
}

// A keyword line longer than a keyword can be is left out with the notice;
// the others stay.
TEST(PublicationReader, KeywordLinesBeyondTheirLengthAreLeftOut) {
  const std::string long_line(kMaxKeywordLength + 1, 'k'), longest(kMaxKeywordLength, 'l');
  TPublicationContents r = ReadPublicationContents(TableMembers(
      {{"config.ttt", SettingsText({"[SEARCH]", "BOTH"})},
       {"indexPal.ttt", "apple\r\n" + long_line + "\r\n" + longest + "\r\npear\r\n"},
       {"filelist.ttt", "config.ttt\r\nindexPal.ttt\r\n"}}));
  EXPECT_EQ(r.Keywords.ToVector(), (std::vector<std::string>{"apple", longest, "pear"}));
  EXPECT_NE(r.BudgetNotice.find("longer than " + std::to_string(kMaxKeywordLength)), std::string::npos)
      << r.BudgetNotice;
}

// The member list itself: more files than the viewer takes is refused as
// before, however the list was split.
TEST(PublicationReader, AMemberListBeyondTheBoundIsRefused) {
  std::string filelist = Repeat("\\p.htm\r\n", kMaxPublicationMembers + 1);
  EXPECT_THROW(Read({{"filelist.ttt", filelist}}), EPublicationLimit);
  filelist.resize(filelist.size() - 8);
  EXPECT_EQ(Read({{"filelist.ttt", filelist}}).Members.size(), 1u) << "one name, listed many times";
}

// The program asked to end: the opening stops at its next step, without
// expanding the rest.
TEST(PublicationReader, AQuitRequestStopsTheOpening) {
  struct Forget {
    ~Forget() { ClearQuitRequest(); }
  } forget;
  TableMembers pub({{"config.ttt", SettingsText({"[TITLE]", "x"})},
                    {"\\pub\\a.ttf", "A"},
                    {"\\pub\\b.ttf", "B"},
                    {"\\pub\\c.ttf", "C"}});
  pub.on_expand = [](const std::string& member) {
    if (member == "\\pub\\c.ttf") RequestQuit();
  };
  EXPECT_THROW(ReadPublicationContents(pub), EQuitRequested);
  EXPECT_EQ(pub.expansions.count("\\pub\\b.ttf"), 0u);
}

}  // namespace
