#include "authoring/core/settings_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "authoring/core/project_file.h"
#include "test_support.h"
#include "tests/support/file_size_limit.h"

using namespace authtest;

namespace {

void Fill(TStringList& l, const std::vector<std::string>& lines) {
  for (const auto& s : lines) l.Add(s);
}

TOutline NewPubOutline() {
  TOutline o;
  o.Lines = {"index.htm", "pics", "\ta.gif"};
  return o;
}

TPublicationSettings NewPub() {
  TPublicationSettings s;
  s.Dir = "c:\\pub\\";
  return s;
}

}  // namespace

TEST(ProjectFile, NewPublicationExampleByteForByte) {
  TempDir dir;
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  ASSERT_TRUE(grabar(dir.Path() + "Guide.pub", s, NewPubOutline(), host));
  const std::string expected =
      "[DIR]\r\nc:\\pub\\\r\n[OPENBUT]\r\nON\r\n[PRINTBUT]\r\nON\r\n[COPYBTN]\r\nON\r\n[SHOWURL]\r\nON\r\n"
      "[STATUS]\r\nON\r\n[MENU]\r\nON\r\n[VGA]\r\nOFF\r\n[TOOLBAR]\r\nON\r\n[TITLE]\r\n\r\n"
      "[WELCOME]\r\nWelcome to FVViewer 2.0\r\n[GROUP]\r\n\r\n[ICON]\r\n\r\n[PATH]\r\n\r\n"
      "[INI_FILE]\r\nfvviewer.ini\r\n[SPEECH]\r\n\r\n[ICONFILE]\r\n\r\n[LANGUAGE]\r\nEN\r\n"
      "[SEARCH]\r\nFULL\r\n[SEARCHMETHOD]\r\nT\r\n[FONTCOLOR]\r\nclBtnText\r\n[LINKCOLOR]\r\nclBlue\r\n"
      "[BACKCOLOR]\r\nclBtnFace\r\n[FONTSIZE]\r\n$0000000C\r\n[FONTNAME]\r\nTimes New Roman\r\n"
      "[HOME]\r\n\\pub\\index.htm\r\n[ENCRYPT]\r\n1\r\n[FILES]\r\nindex.htm\r\npics\r\n\ta.gif\r\n";
  EXPECT_EQ(ReadFile(dir.Path() + "Guide.pub"), expected);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(ProjectCaption(dir.Path() + "Guide.pub", s.Dir, false), "Guide.pub | c:\\pub\\");
  EXPECT_EQ(ProjectCaption(dir.Path() + "Guide.pub", s.Dir, true), "guide.pub | c:\\pub\\");

  // Opening it again gives the same settings and outline.
  TPublicationSettings back;
  back.Language = 3;
  TOutline outline;
  ASSERT_TRUE(abrepub(dir.Path() + "Guide.pub", back, outline, host));
  EXPECT_EQ(outline.Lines, NewPubOutline().Lines);
  TStringList again;
  ASSERT_TRUE(insertaOpciones(back, outline, host, again));
  TStringList first;
  ASSERT_TRUE(insertaOpciones(s, NewPubOutline(), host, first));
  EXPECT_EQ(again.Text(), first.Text());
}

TEST(SettingsList, OptionalKeysExclusionsAndTrimming) {
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  s.FindExclusions = {"sub\\page.htm", "other.htm"};
  s.IniFile = "   ";
  s.MainFrame = "  main  ";
  s.External = " images ";
  s.Header = "c:\\h.bmp";
  s.Hal = 3;
  s.Footer = "c:\\f.bmp";
  s.Logo = "c:\\logo.bmp";
  s.MenMail = "Send mail?";
  s.Splash = "c:\\s.bmp";
  s.FontColor = clRed;
  s.LinkColor = 33023;
  s.BackColor = static_cast<TColor>(0x80000019);  // a system colour without a name
  TStringList l;
  ASSERT_TRUE(insertaOpciones(s, NewPubOutline(), host, l));
  EXPECT_EQ(l[2], "[FIND_EXCLUSION]");
  EXPECT_EQ(l[3], "sub\\page.htm");
  EXPECT_EQ(l[4], "other.htm");
  EXPECT_EQ(l[5], "[OPENBUT]");
  EXPECT_EQ(textOp(l, "INI_FILE"), "fvviewer.ini");
  EXPECT_EQ(textOp(l, "MAINFRAME"), "main");
  EXPECT_EQ(s.MainFrame, "main");
  EXPECT_EQ(textOp(l, "EXTERNAL"), "images");
  EXPECT_EQ(s.External, "images");
  EXPECT_EQ(textOp(l, "FONTCOLOR"), "clRed");
  EXPECT_EQ(textOp(l, "LINKCOLOR"), "$000080FF");
  EXPECT_EQ(textOp(l, "BACKCOLOR"), "$80000019");
  EXPECT_EQ(textOp(l, "MENURL"), "");
  EXPECT_EQ(l.IndexOf("[MENURL]"), -1);
  // The tail of the list, in its fixed order.
  std::vector<std::string> tail;
  for (int i = l.IndexOf("[ENCRYPT]"); i < l.Count(); ++i) tail.push_back(l[i]);
  EXPECT_EQ(tail, (std::vector<std::string>{"[ENCRYPT]", "1", "[LOGO]", "c:\\logo.bmp", "[MENMAIL]", "Send mail?",
                                            "[HEADER]", "c:\\h.bmp", "[HAL]", "3", "[FOOTER]", "c:\\f.bmp", "[FAL]",
                                            "2", "[SPLASH]", "c:\\s.bmp", "[MAINFRAME]", "main", "[EXTERNAL]",
                                            "images", "[FILES]"}));

  // Read back: exclusions, colours, alignments.
  TPublicationSettings r;
  ASSERT_TRUE(extraeOpciones(l, r, host));
  EXPECT_EQ(r.FindExclusions, s.FindExclusions);
  EXPECT_EQ(r.FontColor, clRed);
  EXPECT_EQ(r.LinkColor, 33023);
  EXPECT_EQ(r.BackColor, static_cast<TColor>(0x80000019));
  EXPECT_EQ(r.Hal, 3);
  EXPECT_EQ(r.Fal, 2);
  EXPECT_EQ(r.External, "images");
  EXPECT_EQ(l.Count(), 0);  // "[FILES]" and everything before it are gone
}

TEST(SettingsList, HomeIsEmptyWhenTheFirstItemIsNoFile) {
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  for (const auto& lines : {std::vector<std::string>{}, std::vector<std::string>{"pics", "\ta.gif"}}) {
    TOutline o;
    o.Lines = lines;
    TStringList l;
    ASSERT_TRUE(insertaOpciones(s, o, host, l));
    int i = l.IndexOf("[HOME]");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l[i + 1], "");
  }
}

TEST(SettingsList, ExternalMustBeOneDirectoryName) {
  const std::pair<const char*, bool> cases[] = {
      {"images", true}, {"  images ", true}, {"", true}, {"images\\big", false}, {"a/b", false}};
  for (const auto& [value, ok] : cases) {
    ScriptedHost host;
    TPublicationSettings s = NewPub();
    s.External = value;
    TStringList l;
    EXPECT_EQ(insertaOpciones(s, NewPubOutline(), host, l), ok) << value;
    if (!ok) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, "You must specify a single directory name (E.g.: IMAGES)");
      EXPECT_EQ(host.focus_external, 1);
    }
  }
  // Nothing is saved.
  TempDir dir;
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  s.External = "a/b";
  EXPECT_FALSE(grabar(dir.Path() + "x.pub", s, NewPubOutline(), host));
  EXPECT_FALSE(FileExists(dir.Path() + "x.pub"));
}

// A value that would read back as a key, or that holds a line break, is
// refused instead of corrupting the list.
TEST(SettingsList, ValuesThatWouldNotReadBackAreRefused) {
  struct Case {
    void (*set)(TPublicationSettings&);
    const char* key;
  };
  const Case cases[] = {
      {[](TPublicationSettings& s) { s.Title = "[GROUP]"; }, "[TITLE]"},
      {[](TPublicationSettings& s) { s.Group = "two\r\nlines"; }, "[GROUP]"},
      {[](TPublicationSettings& s) { s.MenUrl = "[X]"; }, "[MENURL]"},
      {[](TPublicationSettings& s) { s.FindExclusions = {"a.htm", "[b.htm"}; }, "[FIND_EXCLUSION]"},
  };
  for (const auto& c : cases) {
    ScriptedHost host;
    TPublicationSettings s = NewPub();
    c.set(s);
    TStringList l;
    EXPECT_FALSE(insertaOpciones(s, NewPubOutline(), host, l)) << c.key;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string("The setting ") + c.key +
                                         " holds a value that reads as a key or that has a line break. Please "
                                         "change it.");
  }
  // Brackets inside a title are harmless.
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  s.Title = "[Draft] Guide";
  TStringList l;
  EXPECT_TRUE(insertaOpciones(s, NewPubOutline(), host, l));
}

TEST(SettingsList, ReadingParsesEverythingBeforeApplying) {
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  s.Title = "Old";
  // A bad colour: nothing is applied.
  TStringList bad;
  Fill(bad, {"[DIR]", "c:\\new\\", "[TITLE]", "New", "[FONTCOLOR]", "reddish", "[FILES]", "a.htm"});
  EXPECT_THROW(extraeOpciones(bad, s, host), EConvertError);
  EXPECT_EQ(s.Title, "Old");
  EXPECT_EQ(s.Dir, "c:\\pub\\");
  // No "[FILES]": not a settings list, nothing applied.
  TStringList none;
  Fill(none, {"[DIR]", "c:\\new\\", "[TITLE]", "New"});
  EXPECT_FALSE(extraeOpciones(none, s, host));
  EXPECT_EQ(s.Title, "Old");
  EXPECT_EQ(none.Count(), 4);
  // Missing keys and a dangling exclusion block read as empty; unknown
  // language and search values leave those settings alone.
  s.Language = 4;
  s.Search = TSearchMode::Both;
  TStringList sparse;
  Fill(sparse, {"[FIND_EXCLUSION]", "Sub/Page.HTM", "", "[LANGUAGE]", "XX", "[SEARCH]", "ALL",
                              "[TOOLBAR]", "ON", "[FILES]", "a.htm", "b.htm"});
  ASSERT_TRUE(extraeOpciones(sparse, s, host));
  EXPECT_EQ(s.Title, "");
  EXPECT_EQ(s.Dir, "");
  EXPECT_FALSE(s.OpenBut);
  EXPECT_TRUE(s.Toolbar);
  EXPECT_EQ(s.Language, 4);
  EXPECT_EQ(s.Search, TSearchMode::Both);
  // Exclusions are kept lower case with backslashes.
  EXPECT_EQ(s.FindExclusions, (std::vector<std::string>{"sub\\page.htm", ""}));
  EXPECT_EQ(sparse.Count(), 2);
  EXPECT_EQ(sparse[0], "a.htm");
}

TEST(SettingsList, MissingIconFileWarns) {
  TempDir dir;
  ScriptedHost host;
  TPublicationSettings s;
  TStringList l;
  Fill(l, {"[ICONFILE]", "  C:\\Icons\\Book.ICO ", "[FILES]"});
  ASSERT_TRUE(extraeOpciones(l, s, host));
  EXPECT_EQ(s.IconFile, "C:\\Icons\\Book.ICO");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "/Icons/Book.ICO is missing.");  // the Linux path it stands for
  WriteFile(dir.Path() + "book.ico", "ico");
  ScriptedHost quiet;
  TStringList ok;
  Fill(ok, {"[ICONFILE]", dir.Path() + "book.ico", "[FILES]"});
  ASSERT_TRUE(extraeOpciones(ok, s, quiet));
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(ProjectFile, OpeningSomethingElseChangesNothing) {
  TempDir dir;
  WriteFile(dir.Path() + "notes.txt", "just some text\r\n");
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  TOutline o = NewPubOutline();
  EXPECT_FALSE(abrepub(dir.Path() + "notes.txt", s, o, host));
  EXPECT_EQ(o.Lines, NewPubOutline().Lines);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "This file is not a publication project: " + dir.Path() + "notes.txt");
  // A last line without CR LF is read.
  WriteFile(dir.Path() + "p.pub", "[DIR]\r\nc:\\q\\\r\n[TITLE]\r\nT\r\n[FILES]\r\nindex.htm\r\npics\r\n\tb.gif");
  ASSERT_TRUE(abrepub(dir.Path() + "p.pub", s, o, host));
  EXPECT_EQ(s.Dir, "c:\\q\\");
  EXPECT_EQ(s.Title, "T");
  EXPECT_EQ(o.Lines, (std::vector<std::string>{"index.htm", "pics", "\tb.gif"}));
}

TEST(ProjectFile, CloseQuestion) {
  ScriptedHost host;
  host.answers = {TMsgAnswer::Cancel};
  EXPECT_EQ(askSaveChanges(host, "guide.pub"), TMsgAnswer::Cancel);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Save the changes to guide.pub?");
  EXPECT_EQ(host.messages[0].buttons, TMsgButtons::YesNoCancel);
}

// Saving over a project file never truncates it first: a save that cannot
// be written completely (the file size limit stops it) raises, and the old
// project file stays whole with nothing beside it.
TEST(ProjectFile, FailedSaveKeepsTheOldProject) {
  TempDir dir;
  ScriptedHost host;
  TPublicationSettings s = NewPub();
  ASSERT_TRUE(grabar(dir.Path() + "guide.pub", s, NewPubOutline(), host));
  const std::string old = ReadFile(dir.Path() + "guide.pub");
  TOutline big = NewPubOutline();
  for (int i = 0; i < 2000; ++i) big.Lines.push_back("page" + std::to_string(i) + ".htm");
  const TProgramRun run = RunUnderFileSizeLimit(4096, [&](std::string&) {
    try {
      grabar(dir.Path() + "guide.pub", s, big, host);
    } catch (const Exception&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(run.status, 0) << "the failed save was not reported";
  EXPECT_EQ(ReadFile(dir.Path() + "guide.pub"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}
