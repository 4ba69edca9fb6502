// The main window's name rules and its reopen list.
#include "authoring/core/project_names.h"

#include <gtest/gtest.h>

#include "authoring/core/reopen_list.h"

TEST(ProjectNames, CorrectExtCorrigepathAndNamesAsTyped) {
  struct Case {
    const char* name;
    const char* ext;
    const char* want;
  };
  const Case correct[] = {
      {"C:\\Books\\guide", ".pub", "C:\\Books\\guide.pub"},  // the letters as given
      {"c:\\b\\guide.PUB", ".pub", "c:\\b\\guide.PUB"},
      {"/home/a/Caf\xC3\xA9 \xC3\x89t\xC3\xA9", ".pub", "/home/a/Caf\xC3\xA9 \xC3\x89t\xC3\xA9.pub"},
      {"c:\\b\\guide.old.txt", ".pub", "c:\\b\\guide.pub"},  // cut at the first dot of the name
      {"c:\\my.dir\\guide", ".pub", "c:\\my.dir\\guide.pub"},  // a dot of the folder does not count
      {"c:\\b\\guide.", ".htz", "c:\\b\\guide.htz"},
  };
  for (const auto& c : correct) EXPECT_EQ(correctExt(c.name, c.ext), c.want) << c.name;

  EXPECT_EQ(corrigepath("c:\\Books\\Guide.pub"), "c:\\books\\");
  EXPECT_EQ(corrigepath("c:\\books\\"), "c:\\books\\");
  EXPECT_EQ(corrigepath("guide.pub"), "guide.pub\\");

  // A name chosen in a save dialog: the folder stored, the name as typed.
  const std::pair<const char*, const char*> typed[] = {
      {"/Out/My Books/Caf\xC3\xA9 \xC3\x89t\xC3\xA9.pub", "c:\\out\\my books\\Caf\xC3\xA9 \xC3\x89t\xC3\xA9.pub"},
      {"/out/T.htz", "c:\\out\\T.htz"},
      {"C:\\Out\\Guide.PUB", "c:\\out\\Guide.PUB"},
  };
  for (const auto& [chosen, want] : typed) EXPECT_EQ(storedAsTyped(chosen), want) << chosen;
  // A name chosen to be opened: stored, all of it lower case.
  for (const auto& [chosen, want] : {std::pair{"/Out/Guide.PUB", "c:\\out\\guide.pub"},
                                     std::pair{"C:\\Out\\Guide.PUB", "c:\\out\\guide.pub"}})
    EXPECT_EQ(storedName(chosen), want) << chosen;
}

TEST(ReopenList, AddRemoveAndShown) {
  TReopenList list;
  EXPECT_TRUE(list.Shown().empty());
  for (const char* f : {"c:\\a.pub", "c:\\b.pub", "c:\\c.pub"}) list.Add(f);
  EXPECT_EQ(list.Shown(), (std::vector<std::string>{"c:\\c.pub", "c:\\b.pub", "c:\\a.pub"}));

  // The same project again (in another case) keeps one entry, at the top.
  list.Add("C:\\A.PUB");
  EXPECT_EQ(list.Shown(), (std::vector<std::string>{"c:\\a.pub", "c:\\c.pub", "c:\\b.pub"}));

  // A sixth distinct project pushes the oldest out; entry 5 stays empty.
  for (const char* f : {"c:\\d.pub", "c:\\e.pub", "c:\\f.pub"}) list.Add(f);
  EXPECT_EQ(list.Shown(),
            (std::vector<std::string>{"c:\\f.pub", "c:\\e.pub", "c:\\d.pub", "c:\\a.pub", "c:\\c.pub"}));
  EXPECT_EQ(list.Entry(5), "");

  // Removal moves the later entries up; the list shown stops at the first
  // empty entry.
  list.Remove("c:\\e.pub");
  EXPECT_EQ(list.Shown(), (std::vector<std::string>{"c:\\f.pub", "c:\\d.pub", "c:\\a.pub", "c:\\c.pub"}));
  list.Remove("c:\\nothing.pub");
  EXPECT_EQ(list.Shown().size(), 4u);
  list.SetEntry(1, "");
  EXPECT_EQ(list.Shown(), std::vector<std::string>{"c:\\f.pub"});
}
