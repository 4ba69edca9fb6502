// The open project without its windows: a new publication from its home
// page's folder, saving and reading the project file, the question before
// it closes, the outline's home page, removals, rebuild and relocation,
// compiling and the names it keeps for the dialogs, the reopen list, the
// editors and the settings no control holds.
#include "authoring/project/authoring_project.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "authoring/core/string_table.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "tests/authoring/core/test_support.h"

using namespace authtest;

namespace {

namespace fs = std::filesystem;

// Resource texts are compared by id, so these tests stay correct whatever the string table holds.
std::string S(int id) { return loadResString(id); }

// Each test gets its own temporary folder, a scripted host that records messages and hands out
// queued answers, and a project that is not yet open.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // root is the native form of the temporary folder and stored_root the form the project keeps;
    // StoredPath converts between them, and the tests build stored names with backslash
    // separators.
    root = tmp.Path();
    stored_root = tmp.Stored();
    book = root + "Book/";
    // The default filter is set before any publication is built, so every test starts from the
    // same file selection.
    project.Settings().Filter = kDefaultFileFilter;
    // Three files sit in the book folder and one in each of two sub-folders; each holds "<p>" plus
    // its own name, so none is empty.
    for (const char* file : {"index.htm", "about.htm", "notes.txt", "pics/sun.gif", "pages/spring.htm"})
      WriteFile(book + file, std::string("<p>") + file);
  }

  // A project with the sample folder open as a new publication.
  void NewBook(const std::string& home = "about.htm") {
    // Start must come before NewFromHomePage, which takes the home page in stored form and builds
    // the outline from that page's folder.
    project.Start(stored_root);
    project.NewFromHomePage(StoredPath(book + home), host);
  }

  // Returns the 1-based item number of the first line equal to the given text, or 0 when none
  // matches; files of a sub-folder are indented by a tab, so "\tsun.gif" finds pics/sun.gif.
  int ItemOf(const std::string& line) const {
    const auto& lines = project.Outline().Lines;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i) + 1;
    return 0;
  }

  TempDir tmp;
  std::string root, stored_root, book;
  ScriptedHost host;
  TAuthoringProject project;
};

TEST_F(ProjectTest, ANewPublicationFromTheFolderOfItsHomePage) {
  EXPECT_FALSE(project.IsOpen());
  NewBook();
  // The project reports its folder as the stored path in lower case.
  const std::string dir = LowerCase(StoredPath(book));
  EXPECT_TRUE(project.IsOpen());
  EXPECT_EQ(project.Dir(), dir);
  EXPECT_EQ(project.Outline().Text(1), "about.htm");
  EXPECT_NE(ItemOf("pics"), 0);
  EXPECT_NE(ItemOf("\tsun.gif"), 0);
  // An unsaved project's file name is the S(186) text, which the close question also quotes.
  EXPECT_EQ(project.ProjectFile(), S(186));
  EXPECT_EQ(project.Caption(), "");
  EXPECT_FALSE(project.Changed());
  // The dialogs start in that folder: the home page's, the project's and
  // the compile's.
  EXPECT_EQ(project.HomePageDir(), dir);
  EXPECT_EQ(project.ProjectDir(), dir);
  EXPECT_EQ(project.CompileFolders(), (std::vector<std::string>{dir, dir, dir}));
  EXPECT_TRUE(host.messages.empty());
  // Closed, the publication's folder is no dialog's folder any more.
  project.Close();
  // Once closed, the first folder is the one passed in, the second still the old publication
  // folder, and the third empty.
  EXPECT_EQ(project.DialogFolders("x"), (std::vector<std::string>{"x", dir, ""}));
}

TEST_F(ProjectTest, SavedAndReadBack) {
  NewBook();
  TPublicationSettings s = project.PublicationSettings();
  s.Title = "The book";
  s.MainFrame = "  main  ";
  const std::string file = stored_root + "My Book.pub";
  ASSERT_TRUE(project.Save(file, s, host));
  EXPECT_TRUE(fs::exists(root + "My Book.pub"));
  // The trimmed settings are kept; the caption names the file as typed.
  EXPECT_EQ(project.PublicationSettings().MainFrame, "main");
  EXPECT_EQ(project.Caption(), "My Book.pub | " + project.Dir());
  EXPECT_FALSE(project.Changed());
  // The reopen list holds the saved name in lower case, not as typed.
  EXPECT_EQ(project.Settings().Reopen.Shown(), std::vector<std::string>{LowerCase(file)});
  // The project file is the new name only once Save as says it was written.
  EXPECT_EQ(project.ProjectFile(), S(186));
  project.SavedAs(file);
  EXPECT_EQ(project.ProjectFile(), file);
  EXPECT_EQ(project.ProjectDir(), stored_root);
  // SaveAsProposal gives the native path of the project file, root + "My Book.pub".
  EXPECT_EQ(project.SaveAsProposal(), root + "My Book.pub");

  // Read into another project: settings, outline, caption in lower case.
  TAuthoringProject other;
  other.Start(stored_root);
  // WillOpen is called with the file name before Open reads it.
  other.WillOpen(file);
  ASSERT_TRUE(other.Open(file, host));
  EXPECT_EQ(other.PublicationSettings().Title, "The book");
  EXPECT_EQ(other.Outline().Lines, project.Outline().Lines);
  EXPECT_EQ(other.Dir(), project.Dir());
  EXPECT_EQ(other.Caption(), "my book.pub | " + project.Dir());
  EXPECT_EQ(other.ProjectFile(), LowerCase(file));
  EXPECT_EQ(other.HomePageDir(), project.Dir());
  EXPECT_EQ(other.ProjectDir(), stored_root);
  EXPECT_EQ(other.Settings().Reopen.Shown(), std::vector<std::string>{LowerCase(file)});
  EXPECT_TRUE(host.messages.empty());
}

// A file that is not a project, or a save that cannot be written, changes
// nothing of the project and says why.
TEST_F(ProjectTest, FailedOpenAndSaveChangeNothing) {
  NewBook();
  // The project is marked changed so the last check can show that both failures left the flag as
  // it was.
  project.cambia();
  const std::vector<std::string> lines = project.Outline().Lines;
  WriteFile(root + "notes.pub", "just some text\r\n");
  ASSERT_FALSE(project.Open(StoredPath(root + "notes.pub"), host));
  // The message is S(906) followed by the native path of the file that is not a project.
  EXPECT_EQ(host.Texts(), std::vector<std::string>{S(906) + root + "notes.pub"});
  // The folder "gone" does not exist, so the file cannot be written and the message names the
  // path.
  ASSERT_FALSE(project.Save(StoredPath(root + "gone/b.pub"), project.PublicationSettings(), host));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].text.find(root + "gone/b.pub"), std::string::npos);
  EXPECT_EQ(project.Outline().Lines, lines);
  EXPECT_EQ(project.Caption(), "");
  EXPECT_EQ(project.ProjectFile(), S(186));
  EXPECT_TRUE(project.Changed());
  EXPECT_TRUE(project.Settings().Reopen.Shown().empty());
}

TEST_F(ProjectTest, WhatClosingDoesWithTheChanges) {
  using Step = TAuthoringProject::TCloseStep;
  struct Case {
    bool changed;
    std::string caption;
    TMsgAnswer answer;
    Step step;
    size_t asked;
  };
  // Unchanged closes without asking; changed asks once, and Cancel stays, No closes, Yes saves, or
  // goes to Save as when the caption is empty because the publication was never saved.
  const Case cases[] = {
      {false, "p.pub | c:\\b\\", TMsgAnswer::Yes, Step::Close, 0},
      {true, "p.pub | c:\\b\\", TMsgAnswer::Cancel, Step::Stay, 1},
      {true, "p.pub | c:\\b\\", TMsgAnswer::No, Step::Close, 1},
      {true, "p.pub | c:\\b\\", TMsgAnswer::Yes, Step::Save, 1},
      {true, "", TMsgAnswer::Yes, Step::SaveAs, 1},
  };
  NewBook();
  for (const Case& c : cases) {
    // A fresh host for each row, so the count of questions is that row's alone.
    ScriptedHost asking;
    asking.answers = {c.answer};
    project.SetChanged(c.changed);
    project.SetCaption(c.caption);
    EXPECT_EQ(project.CloseStep(asking), c.step) << c.changed << " " << c.caption;
    ASSERT_EQ(asking.messages.size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(asking.messages[0].text, S(185) + S(186) + "?");
    }
  }
}

TEST_F(ProjectTest, OnlyAPageOfThePublicationsOwnFolderIsTheHomePage) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string item;
    std::vector<std::string> messages;
    std::vector<std::string> after;  // empty: unchanged
  };
  // The expected results show both moves: with a page first, {index, notes, about} becomes {about,
  // notes, index}; with a folder first, the chosen page goes before the folder and the lines
  // between move down one.
  const std::vector<Case> cases = {
      {"a page of a sub-folder", {"index.htm", "pages", "\tspring.htm"}, "\tspring.htm", {S(19)}, {}},
      {"a text file", {"index.htm", "notes.txt"}, "notes.txt", {S(22)}, {}},
      {"a folder", {"index.htm", "pics", "\tsun.gif"}, "pics", {S(22)}, {}},
      {"the home page already", {"index.htm", "about.htm"}, "index.htm", {}, {}},
      {"a page", {"index.htm", "notes.txt", "about.htm"}, "about.htm", {},
       {"about.htm", "notes.txt", "index.htm"}},
      {"a page below a folder first", {"pics", "\tsun.gif", "index.htm", "about.htm"}, "about.htm", {},
       {"about.htm", "pics", "\tsun.gif", "index.htm"}},
  };
  NewBook();
  for (const Case& c : cases) {
    // The outline is replaced directly and the changed flag cleared, so the flag then reflects
    // only what MakeHome did.
    project.Outline().Lines = c.lines;
    project.SetChanged(false);
    host.messages.clear();
    // MakeHome returns true only when it reordered the outline; refused items leave lines and flag
    // untouched.
    EXPECT_EQ(project.MakeHome(ItemOf(c.item), host), !c.after.empty()) << c.what;
    EXPECT_EQ(host.Texts(), c.messages) << c.what;
    EXPECT_EQ(project.Outline().Lines, c.after.empty() ? c.lines : c.after) << c.what;
    EXPECT_EQ(project.Changed(), !c.after.empty()) << c.what;
  }
}

TEST_F(ProjectTest, RemoveRebuildAndRelocate) {
  NewBook();
  const std::vector<std::string> fresh = project.Outline().Lines;
  // With no edits ConfirmRebuild answers true at once and asks nothing.
  EXPECT_TRUE(project.ConfirmRebuild(host));  // nothing edited: not asked
  EXPECT_TRUE(host.messages.empty());
  // Item 0 is no item: nothing is removed and the flag stays clear.
  EXPECT_FALSE(project.RemoveItem(0));
  EXPECT_FALSE(project.Changed());
  // Removing a folder line takes its tab-indented files with it.
  ASSERT_TRUE(project.RemoveItem(ItemOf("pics")));
  EXPECT_EQ(ItemOf("\tsun.gif"), 0);
  EXPECT_TRUE(project.Changed());
  // The edits would be lost: asked, and No keeps them.
  host.answers = {TMsgAnswer::No};
  EXPECT_FALSE(project.ConfirmRebuild(host));
  EXPECT_EQ(host.Texts(), std::vector<std::string>{S(913)});
  // Rebuild brings back the outline built from the folder, whatever was removed.
  project.Rebuild(host);
  EXPECT_EQ(project.Outline().Lines, fresh);  // the home page stays first
  // After the rebuild there is nothing to lose, so no second question is added.
  EXPECT_TRUE(project.ConfirmRebuild(host));
  EXPECT_EQ(host.messages.size(), 1u);

  // The folder moved: asked where the home page is now.
  project.SetCaption("book.pub | " + project.Dir());
  EXPECT_FALSE(project.FolderGone());
  // Renaming the folder on disk is what makes FolderGone report true.
  fs::rename(root + "Book", root + "Moved");
  EXPECT_TRUE(project.FolderGone());
  host.answers = {TMsgAnswer::No};
  EXPECT_FALSE(project.AskForNewPlace(host));
  // The question is S(183), the old folder with its name in lower case, S(2), a carriage return
  // and S(184).
  EXPECT_EQ(host.messages.back().text, S(183) + root + "book/" + S(2) + "\r" + S(184));
  // Relocate takes the home page's new path; the folder becomes its lower-cased stored form with a
  // trailing backslash, and the caption's folder part follows.
  project.Relocate(StoredPath(root + "Moved/about.htm"));
  const std::string moved = LowerCase(StoredPath(root + "Moved")) + "\\";
  EXPECT_EQ(project.Dir(), moved);
  EXPECT_EQ(project.HomePageDir(), moved);
  EXPECT_EQ(project.Caption(), "book.pub | " + moved);
  project.SetChanged(false);
  project.Rebuild(host);
  EXPECT_EQ(project.Outline().Lines, fresh);
  // A rebuild after relocation marks the project changed even though the lines equal the fresh
  // outline.
  EXPECT_TRUE(project.Changed());
  // A publication never saved keeps its empty caption.
  project.SetCaption("");
  // Relocating never invents a caption: an empty one stays empty.
  project.Relocate(StoredPath(book + "x.htm"));
  EXPECT_EQ(project.Caption(), "");
}

TEST_F(ProjectTest, CompileKeepsTheLastTargetOnlyOnceWritten) {
  NewBook();
  // Two No answers are queued for the questions about starting the viewer.
  host.answers = {TMsgAnswer::No, TMsgAnswer::No};  // the viewer not started
  // True while the project is open and its compiled file does not exist; false once the compile
  // writes it, true again when it is deleted, false after Close.
  EXPECT_TRUE(project.SetupClosesPreviews());
  fs::create_directories(root + "out");
  const std::string target = StoredPath(root + "out") + "\\book.htz";
  ASSERT_EQ(project.Compile(target, project.PublicationSettings(), host), TCompileResult::Done);
  EXPECT_TRUE(fs::exists(root + "out/book.htz"));
  EXPECT_FALSE(project.Compiling());
  // Only a compile that returns Done records its target and puts the target's folder first among
  // the compile folders.
  EXPECT_EQ(project.CompileTarget(), target);
  EXPECT_EQ(project.CompileFolders().front(), ExtractFilePath(target));
  EXPECT_FALSE(project.SetupClosesPreviews());
  // The dialog proposes the last target, with its folder when it starts there.
  EXPECT_EQ(project.CompileProposal(root + "out"), root + "out/book.htz");
  EXPECT_EQ(project.CompileProposal(root), "book.htz");
  // A compile that fails leaves the last target as it was.
  EXPECT_NE(project.Compile(StoredPath(root + "nowhere") + "\\other.htz", project.PublicationSettings(), host),
            TCompileResult::Done);
  EXPECT_EQ(project.CompileTarget(), target);
  fs::remove(root + "out/book.htz");
  EXPECT_TRUE(project.SetupClosesPreviews());
  project.Close();
  EXPECT_FALSE(project.SetupClosesPreviews());

  // An outline of folders alone has nothing to compile.
  NewBook();
  EXPECT_TRUE(project.HasFiles());
  // The outline keeps only the folder and the folder loses its one file, so nothing is left to
  // compile.
  project.Outline().Lines = {"pics"};
  fs::remove(book + "pics/sun.gif");
  EXPECT_FALSE(project.HasFiles());
}

TEST_F(ProjectTest, NamesOfSaveAsAndCompile) {
  const std::string dir = StoredPath(root + "out");
  struct Case {
    std::function<std::string(const std::string&)> rule;
    std::string chosen, named;
  };
  // Save as adds ".pub" when there is no extension, cuts the name at its first dot otherwise, and
  // keeps ".PUB" as typed; compile turns spaces into underscores, keeps ".HTZ" and ".hhz", and
  // adds ".htz" when there is none.
  const Case cases[] = {
      {TAuthoringProject::SaveAsName, root + "out/My Guide", dir + "\\My Guide.pub"},
      {TAuthoringProject::SaveAsName, root + "out/guide.old.txt", dir + "\\guide.pub"},
      {TAuthoringProject::SaveAsName, root + "out/Guide.PUB", dir + "\\Guide.PUB"},
      {TAuthoringProject::CompileTargetName, root + "out/Guide Book.HTZ", dir + "\\Guide_Book.HTZ"},
      {TAuthoringProject::CompileTargetName, root + "out/help.hhz", dir + "\\help.hhz"},
      {TAuthoringProject::CompileTargetName, root + "out/guide", dir + "\\guide.htz"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.chosen), c.named) << c.chosen;
  // Before any Save as there is nothing to propose.
  EXPECT_EQ(project.SaveAsProposal(), "");
}

TEST_F(ProjectTest, AReopenEntryWhoseFileIsGoneLeavesTheList) {
  const std::string a = StoredPath(root + "a.pub"), b = StoredPath(root + "b.pub");
  WriteFile(root + "a.pub", "x");
  // Entries are added a then b; the later one is entry 0 and a is entry 1.
  project.Settings().Reopen.Add(a);
  project.Settings().Reopen.Add(b);
  std::string missing;
  EXPECT_EQ(project.ReopenFile(1, missing), a);
  EXPECT_EQ(missing, "");
  // An entry whose file is gone gives no name, reports the path in missing and leaves the list.
  EXPECT_EQ(project.ReopenFile(0, missing), "");
  EXPECT_EQ(missing, b);
  EXPECT_EQ(project.Settings().Reopen.Shown(), std::vector<std::string>{a});
  missing.clear();
  // An entry past the list's end is free: no name, and missing stays empty.
  EXPECT_EQ(project.ReopenFile(3, missing), "");  // a free entry
  EXPECT_EQ(missing, "");
}

TEST_F(ProjectTest, TheEditorOfAnItem) {
  NewBook();
  struct Case {
    std::string item;
    bool starts;
    std::string editor;
    std::vector<std::string> messages;
  };
  // Without editors set, both the page and the picture report S(21) and start nothing.
  const Case without[] = {{"index.htm", false, "", {S(21)}}, {"\tsun.gif", false, "", {S(21)}}};
  // With both set, a page gets the HTML editor and a picture the bitmap editor; a text file and a
  // folder start nothing and say nothing.
  const Case with[] = {{"index.htm", true, "/opt/edit", {}},
                       {"\tsun.gif", true, "gimp", {}},
                       {"notes.txt", false, "", {}},
                       {"pics", false, "", {}}};
  auto check = [&](const Case& c) {
    host.messages.clear();
    std::string editor, file;
    EXPECT_EQ(project.EditorFor(ItemOf(c.item), editor, file, host), c.starts) << c.item;
    EXPECT_EQ(host.Texts(), c.messages) << c.item;
    if (c.starts) {
      EXPECT_EQ(editor, c.editor);
      // The file handed out is the item's full path, compared in native form.
      EXPECT_EQ(NativePath(file), c.item == "index.htm" ? book + "index.htm" : book + "pics/sun.gif");
    }
  };
  for (const Case& c : without) check(c);
  project.Settings().HtmlEditor = "/opt/edit";
  project.Settings().BitmapEditor = "gimp";
  for (const Case& c : with) check(c);
}

TEST_F(ProjectTest, SettingsWithoutAControlOfTheirOwn) {
  NewBook();
  std::vector<int> seen;
  // Each step moves Hal up by one and wraps after 3: from the default 2 it goes 3, 1, 2, 3, while
  // Fal stays 2.
  for (int i = 0; i < 4; ++i) {
    project.StepAlignment(true);
    seen.push_back(project.PublicationSettings().Hal);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 3}));
  EXPECT_EQ(project.PublicationSettings().Fal, 2);
  EXPECT_TRUE(project.Changed());
  project.SetChanged(false);
  // Both messages are trimmed before they are stored and compared.
  project.SetMessages("  Send mail?  ", "Open the web?");
  EXPECT_EQ(project.PublicationSettings().MenMail, "Send mail?");
  EXPECT_EQ(project.PublicationSettings().MenUrl, "Open the web?");
  EXPECT_TRUE(project.Changed());
  project.SetChanged(false);
  project.SetMessages("Send mail?", " Open the web? ");  // the same once trimmed
  EXPECT_FALSE(project.Changed());
  // Reset: a new publication's settings in the same folder, never saved.
  project.SetCaption("p.pub | " + project.Dir());
  // Marked changed so that ResetToDefaults can be seen to clear the flag.
  project.cambia();
  const std::string dir = project.Dir();
  // The folder is kept; caption, flag, messages and alignment go back to a new publication's.
  project.ResetToDefaults();
  EXPECT_EQ(project.Dir(), dir);
  EXPECT_EQ(project.PublicationSettings().MenMail, "");
  EXPECT_EQ(project.PublicationSettings().Hal, 2);
  EXPECT_EQ(project.Caption(), "");
  EXPECT_FALSE(project.Changed());
}

}  // namespace
