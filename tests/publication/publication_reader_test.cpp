#include "publication/publication_reader.h"

#include <gtest/gtest.h>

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

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

TPublicationContents Read(const std::vector<std::pair<std::string, std::string>>& members) {
  return ReadPublicationContents(TableMembers(members));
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
  EXPECT_EQ(c.Keywords, (std::vector<std::string>{"rose", "tulip"}));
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

}  // namespace
