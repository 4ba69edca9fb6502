// Pages made after those of real manuals (a pager's help, a plotting
// program's manual, a database's XHTML manual, a version-control tool's
// user manual), as the engine builds them: no XML declaration shown,
// entities decoded, tab-aligned columns kept, every line of a term at the
// term's edge, a table too wide cut with one notice; style sheets never
// text, sections marked with id= reached by name, UTF-8 decoded, every list
// item numbered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/document/anchor_mark.h"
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

TEST(ManualPagesTest, TodaysManualsReadRight) {
  ManualPage chapter("user-manual.htm");
  std::vector<std::string> texts = chapter.Texts();
  ASSERT_FALSE(texts.empty());
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find('{'), std::string::npos) << "a style sheet shown: " << t;
    EXPECT_EQ(t.find("Shared CSS"), std::string::npos) << t;
  }
  const std::string heading =
      "Chapter\xA0"
      "3.\xA0"
      "Developing with the Tool";
  EXPECT_EQ(chapter.parser.Title, heading);
  EXPECT_EQ(texts.front(), heading);
  EXPECT_NE(chapter.Find("The chapter was written by \xC6gir \xDE\xF3r\xF0"
                         "arson and read by Zo\xEB \x93the reviewer\x94 "
                         "Hall ? every page."),
            nullptr);
  // Each id names its heading.
  const std::pair<const char*, const char*> sections[] = {{"DEVELOPING", heading.c_str()},
                                                          {"SEC-SETUP", "3.1.\xA0Setting up"},
                                                          {"SEC-HISTORY", "3.2.\xA0Reading the history"},
                                                          {"SEC-THANKS", "3.3.\xA0Thanks"}};
  for (const auto& [id, text] : sections) {
    int at = chapter.anchors.IndexOf(id);
    ASSERT_GE(at, 0) << id;
    auto* mark = dynamic_cast<TAnchorMark*>(chapter.anchors.Objects(at));
    ASSERT_NE(mark, nullptr) << id;
    auto* section = dynamic_cast<TSection*>(mark->Section);
    ASSERT_NE(section, nullptr) << id;
    EXPECT_EQ(section->Text(), text) << id;
  }

  ManualPage steps("steps.htm");
  std::vector<std::string> markers;
  for (const auto& s : *steps.list)
    if (auto* item = dynamic_cast<const TOListItem*>(s.get())) markers.push_back(item->MarkerText());
  ASSERT_EQ(markers.size(), 61u);
  // Thirty steps in Roman numerals, 28 options in letters, then START=0
  // and VALUE=10 in capitals.
  const std::pair<size_t, const char*> numbered[] = {{0, "i."},    {19, "xx."}, {20, "xxi."}, {27, "xxviii."},
                                                     {29, "xxx."}, {30, "A."},  {55, "Z."},   {56, "AA."},
                                                     {57, "AB."},  {58, "0."},  {59, "X."},   {60, "XI."}};
  for (const auto& [index, marker] : numbered) EXPECT_EQ(markers[index], marker) << index;
  EXPECT_GE(steps.anchors.IndexOf("STEPS"), 0);
  EXPECT_NE(Describe(*steps.list).find("pre:NAME|hr|pre: |pre:SYNOPSIS"), std::string::npos);
}

}  // namespace
