// Pages made after those of three real manuals (a pager's help, a plotting
// program's manual, a database's XHTML manual), as the engine builds them:
// no XML declaration shown, entities decoded, tab-aligned columns kept,
// every line of a term at the term's edge, a table too wide cut with one
// notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/html_test_util.h"

namespace {

struct ManualPage : ParsedDoc {
  explicit ManualPage(const std::string& name) {
    parser.ParseFile(list.get(), &anchors, std::string(FV_ENGINE_TEST_DATA) + "/manual_pages/" + name, nullptr,
                     nullptr);
    Layout(700);
  }
  // The text of every text section, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const TSection* s : TextSections()) out.push_back(s->Text());
    return out;
  }
  // The section of that text (a line end after it read as a blank).
  const TSection* Find(const std::string& text) const {
    for (const TSection* s : TextSections())
      if (s->Text() == text || s->Text() == text + " ") return s;
    return nullptr;
  }
};

TEST(ManualPagesTest, XhtmlPagesShowNoDeclarationAndKeepTheirTermsTogether) {
  for (const char* name : {"trigger.htm", "options.htm"}) {
    ManualPage page(name);
    for (const std::string& t : page.Texts()) EXPECT_EQ(t.find("<?"), std::string::npos) << name << ": " << t;
  }
  ManualPage trigger("trigger.htm");
  EXPECT_EQ(trigger.parser.Title, "CREATE TRIGGER");
  EXPECT_EQ(trigger.Texts().front(), "CREATE TRIGGER");
  // The lines of one term stand at the term's edge, its definition below.
  for (const char* line : {"BEFORE", "AFTER", "INSTEAD OF"}) {
    const TSection* s = trigger.Find(line);
    ASSERT_NE(s, nullptr) << line;
    EXPECT_EQ(s->Level, 0) << line;
  }
  // The heading's CODE keeps the heading's size.
  const TSection* heading = trigger.Find("Parameters of CREATE TRIGGER");
  ASSERT_NE(heading, nullptr);
  int index;
  EXPECT_EQ(heading->Fonts.RunAtPos(15, index)->RunFont->Size(), 18);
  ManualPage options("options.htm");
  for (const char* line : {"-a", "--echo-all", "-c command", "--command=command"}) {
    const TSection* s = options.Find(line);
    ASSERT_NE(s, nullptr) << line;
    EXPECT_EQ(s->Level, 0) << line;
  }
}

TEST(ManualPagesTest, EntitiesTabsAndWideTables) {
  ManualPage keys("entities.htm");
  std::vector<std::string> texts = keys.Texts();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[1], "Press the \x93?\x94 key for help \x97 or \x91q\x92 to quit\x85");
  EXPECT_EQ(texts[4], "Not in the character set: &alpha; &rarr; stay as written.");

  ManualPage data("datafile.htm");
  texts = data.Texts();
  const std::vector<std::string> columns = {"# x     y       z       label", "1       10.5    -3      start",
                                            "12      7.25    100     middle", "123     0.5     42      end",
                                            "1234567 8       9       wide"};
  for (const std::string& line : columns)
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;

  ManualPage wide("chartable.htm");
  texts = wide.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ThtmlTable::ColumnsCutNotice), 1);
  EXPECT_EQ(texts.back(), ThtmlTable::ColumnsCutNotice);
  EXPECT_EQ(texts[texts.size() - 2], "The text after the table is shown too.");
  const ThtmlTable* table = nullptr;
  for (const auto& s : *wide.list)
    if (auto* t = dynamic_cast<const ThtmlTable*>(s.get())) table = t;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ColumnCount, 30);
  EXPECT_TRUE(table->ColumnsCut);
}

}  // namespace
