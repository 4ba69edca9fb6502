// The help window on a small help file made here: its member prefix comes
// from the file, the index and page panes, the link table, the Back table,
// one picture stream for every request, Copy, Print, its size and its one
// instance per main window.
#include <algorithm>
#include <regex>

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include "archive/archiver.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/grab_bar.h"
#include "authoring/gui/help_visor.h"
#include "authoring_gui_support.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/screen.h"
#include "tests/support/bmp_bytes.h"

using namespace authgui;

namespace {

// The members' folder, unlike any folder of the build machine.
const char* const kPrefix = "\\q\\r\\s\\help\\";

std::string Filler(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "<p>Line " + std::to_string(i) + " of the filler text.</p>\n";
  return s;
}

class HelpVisorTest : public AuthoringGuiTest {
 protected:
  void SetUp() override {
    AuthoringGuiTest::SetUp();
    const std::pair<std::string, std::string> members[] = {
        {"01.htm", "<title>Index</title><a href=\"02.htm\">Welcome</a> <a href=\"b.htm\">Bee</a>"},
        {"02.htm", "<title>Two</title><h1>Two</h1><img src=\"pic.bmp\"> <img src=\"Pics/Red.BMP\">" + Filler(80) +
                       "<a name=\"x\">Anchor x</a>" + Filler(80)},
        {"b.htm", "<title>Bee</title><p>Bee page <img src=\"pic.bmp\"></p>"},
        {"c.htm", "<title>Sea</title><p>Sea page</p>"},
        {"pic.bmp", BmpBytes(8, 8, Qt::blue)},
        {"pics\\red.bmp", BmpBytes(8, 8, Qt::red)},
    };
    help = paths.ProgramDir + "help.hhz";
    TArchiver ar;
    ar.Key = kSystemKey;
    TMemoryStream config("[TITLE]\r\nHelp\r\n");
    ar.CompressStreamToArchive(help, config, cmNone, "config.ttt");
    for (const auto& [name, bytes] : members) {
      TMemoryStream s(bytes);
      ar.CompressStreamToArchive(help, s, cmLZH, kPrefix + name);
    }
  }

  THelpvisor* Open(const std::string& page = "02.htm") {
    main->helpV(page);
    return main->HelpWindow();
  }

  static std::string Title(TDocViewer* v) { return v->GetDocumentName(); }

  std::string help;
};

TEST_F(HelpVisorTest, OpensWithTheIndexAndThePageAndItsPrefixFromTheFile) {
  THelpvisor* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MemberPrefix(), kPrefix);
  EXPECT_EQ(Title(w->indice), "Index");
  EXPECT_EQ(Title(w->Viewer), "Two");
  EXPECT_EQ(w->windowTitle(), "Two");
  EXPECT_EQ(w->PageShown(), "02.htm");
  EXPECT_EQ(w->History().Names(), std::vector<std::string>{"02.htm"});
  EXPECT_EQ(ScreenCursor(), crDefault);
  EXPECT_EQ(w->backBtn->text(), "Back");
  EXPECT_EQ(w->printBtn->text(), " Print...");
  EXPECT_EQ(w->closebtn->text(), "Close");
  // A tool window of the main window: above the program's windows only.
  EXPECT_EQ(w->windowType(), Qt::Tool);
  EXPECT_TRUE(StaysAboveProgram(w));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // Its size: a share of the screen.
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  THelpWindowSize size = HelpWindowSize(screen.width(), screen.height());
  EXPECT_EQ(w->size(), QSize(size.Width, size.Height));
  // The panes: the index 203 wide, the bar, the page pane taking the rest;
  // the buttons centred below.
  Settle();
  EXPECT_EQ(w->indice->width(), 203);
  EXPECT_EQ(w->GrabBar1->x(), 203);
  EXPECT_EQ(w->GrabBar1->Thickness(), 6);
  EXPECT_EQ(w->GrabBar1->WindowA(), w->indice);
  EXPECT_EQ(w->GrabBar1->WindowB(), w->Viewer);
  EXPECT_EQ(w->Viewer->x(), 209);
  EXPECT_EQ(w->Viewer->x() + w->Viewer->width(), w->Panel2->width());
  EXPECT_EQ(w->botones->height(), 30);
  EXPECT_EQ(w->Panel1->x(), (w->botones->width() - 217) / 2);
  w->resize(700, 500);
  Settle();
  EXPECT_EQ(w->Panel1->x(), (w->botones->width() - 217) / 2);
  EXPECT_EQ(w->Viewer->x() + w->Viewer->width(), w->Panel2->width());
  EXPECT_EQ(w->indice->height(), w->Panel2->height());
  // A second request shows its page in the same window; the index stays.
  main->helpV("b.htm");
  EXPECT_EQ(main->HelpWindow(), w);
  EXPECT_EQ(Title(w->Viewer), "Bee");
  EXPECT_EQ(Title(w->indice), "Index");
  EXPECT_TRUE(Messages().empty());
  // Closed, it is forgotten; the next request makes a new one.
  w->closebtn->click();
  Settle();
  EXPECT_EQ(main->HelpWindow(), nullptr);
  THelpvisor* again = Open("c.htm");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Title(again->indice), "Index");
  EXPECT_EQ(Title(again->Viewer), "Sea");
}

TEST_F(HelpVisorTest, LinkTable) {
  THelpvisor* w = Open();
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* src;
    std::vector<std::string> shell;  // what the system is asked to open
    const char* title;               // the page pane's page afterwards
    size_t history;                  // entries afterwards
    bool scrolled;
  };
  const Case cases[] = {
      {"http://example.org/x  ", {"open http://example.org/x"}, "Two", 1, false},
      {" mailto:help@example.org", {}, "", 2, false},  // not "mail" at the start: a page name
      {"02.htm", {}, "Two", 3, false},
      {"mailto:help@example.org ", {"open mailto:help@example.org"}, "Two", 3, false},
      {"#x", {}, "Two", 4, true},
      {"B.HTM", {}, "Bee", 5, false},  // page names are matched in lower case
      {"02.htm#x", {}, "Two", 6, true},
      {"missing.htm", {}, "", 7, false},  // an empty page, no message
  };
  for (const Case& c : cases) {
    services.log.clear();
    bool handled = false;
    w->ViewerHotSpotClick(w->Viewer, c.src, handled);
    EXPECT_TRUE(handled) << c.src;
    EXPECT_EQ(services.log, c.shell) << c.src;
    EXPECT_EQ(Title(w->Viewer), c.title) << c.src;
    EXPECT_EQ(w->History().Count(), c.history) << c.src;
    EXPECT_EQ(w->Viewer->VScrollBarPosition() > 0, c.scrolled) << c.src;
  }
  // A link in the index pane shows its page in the page pane.
  bool handled = false;
  w->ViewerHotSpotClick(w->indice, "c.htm", handled);
  EXPECT_EQ(Title(w->Viewer), "Sea");
  EXPECT_EQ(Title(w->indice), "Index");
  EXPECT_TRUE(Messages().empty());
}

// Visits, then Back presses with the page and scrolling each one shows.
TEST_F(HelpVisorTest, BackTable) {
  struct Back {
    const char* title;
    bool scrolled;
  };
  struct Case {
    const char* what;
    std::vector<std::string> visits;  // after the first page, 02.htm
    std::vector<Back> backs;
  };
  const Case cases[] = {
      {"right after opening Back does nothing", {}, {{"Two", false}}},
      {"A, B, C: B, then A", {"b.htm", "c.htm"}, {{"Bee", false}, {"Two", false}, {"Two", false}}},
      {"jump to x in A, then B: A at x", {"#x", "b.htm"}, {{"Two", true}, {"Two", false}}},
      {"B, jumps in A: Back goes through A's jumps", {"b.htm", "02.htm", "#x", "#x"},
       {{"Two", true}, {"Two", false}, {"Bee", false}, {"Two", false}}},
      {"a page with its anchor", {"02.htm#x", "c.htm"}, {{"Two", true}}},
  };
  for (const Case& c : cases) {
    main.reset();
    Settle();
    MakeMain();
    THelpvisor* w = Open();
    ASSERT_NE(w, nullptr) << c.what;
    for (const std::string& v : c.visits) w->loadStream(v);
    for (size_t i = 0; i < c.backs.size(); ++i) {
      w->backBtn->click();
      EXPECT_EQ(Title(w->Viewer), c.backs[i].title) << c.what << " back " << i;
      EXPECT_EQ(w->Viewer->VScrollBarPosition() > 0, c.backs[i].scrolled) << c.what << " back " << i;
      EXPECT_EQ(w->windowTitle().toStdString(), c.backs[i].title) << c.what << " back " << i;
    }
  }
}

TEST_F(HelpVisorTest, OnePictureStreamServesEveryRequest) {
  // Each viewer has a picture cache of its own: a new window asks for
  // every picture.
  THelpvisor* w = Open();
  ASSERT_NE(w, nullptr);
  w->loadStream("b.htm");
  w->loadStream("02.htm");
  EXPECT_GE(w->ImageRequests(), 2);
  EXPECT_EQ(w->ImageStreamsMade(), 1);
  // The pictures reached the page: the blue one is drawn at the page's top.
  QImage shot = w->Viewer->grab().toImage();
  bool blue = false, red = false;
  for (int y = 0; y < std::min(shot.height(), 120); ++y)
    for (int x = 0; x < std::min(shot.width(), 200); ++x) {
      QRgb p = shot.pixel(x, y);
      blue = blue || p == qRgb(0, 0, 255);
      red = red || p == qRgb(255, 0, 0);
    }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(red);  // named "Pics/Red.BMP" in the page: lower case, "\" for "/"
}

TEST_F(HelpVisorTest, CopyAndPrint) {
  THelpvisor* w = Open("c.htm");
  ASSERT_NE(w, nullptr);
  SetClipboardText("before");
  w->Copy1->trigger();  // nothing selected: nothing copied
  EXPECT_EQ(ClipboardText(), "before");
  w->Viewer->SelectAll();
  w->Copy1->trigger();
  EXPECT_NE(ClipboardText().find("Sea page"), std::string::npos);
  // The page pane's pop-up menu holds Copy.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), QPoint(20, 20));
  QApplication::sendEvent(w->Viewer->PaintPanel(), &menu);
  EXPECT_TRUE(w->PopupMenu1->isVisible());
  EXPECT_EQ(w->PopupMenu1->actions(), QList<QAction*>{w->Copy1});
  EXPECT_EQ(w->Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  w->PopupMenu1->hide();
  dialogs.plain_answers.push_back(false);  // the print dialog cancelled
  w->printBtn->click();
  ASSERT_FALSE(dialogs.calls.empty());
  EXPECT_EQ(dialogs.calls.back().kind, "print");
}

TEST_F(HelpVisorTest, AHelpFileThatIsNoArchiveShowsEmptyPages) {
  WriteFile(help, "not an archive");
  THelpvisor* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MemberPrefix(), "");
  EXPECT_EQ(Title(w->Viewer), "");
  EXPECT_TRUE(Messages().empty());
  w->close();
  Settle();
  fs::remove(help);
  main->helpV("02.htm");
  EXPECT_EQ(main->HelpWindow(), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{loadResString(210)});
}

// The program's own help file, as the build compiles it: every page that
// the program names exists, and every link and picture of every page
// leads to a member of the file.
TEST(ProgramHelpFileTest, NamedPagesExistAndNoLinkIsBroken) {
  TArchiver ar;
  ar.Key = kSystemKey;
  TStringList list(true);
  ar.ScanArchiveFile(FV_HELP_FILE, list);
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  std::string prefix = HelpMemberPrefix(names);
  ASSERT_FALSE(prefix.empty());
  auto has = [&](const std::string& name) {
    std::string member = HelpMemberName(prefix, name);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, member); });
  };
  // The index, the help index command, the publication window's tabs and
  // the setup window.
  for (const char* page : {"01.htm", "02.htm", "_2.htm", "_3.htm", "_4.htm", "_6.htm", "_7.htm", "_10.htm"})
    EXPECT_TRUE(has(page)) << page;
  std::regex ref("(href|src)=\"([^\"]*)\"", std::regex::icase);
  int links = 0;
  for (const std::string& member : names) {
    if (member.size() <= prefix.size() || !SameText(member.substr(0, prefix.size()), prefix)) continue;
    if (LowerCase(ExtractFileExt(member)) != ".htm") continue;
    TMemoryStream page;
    ar.ExpandStreamFromArchive(FV_HELP_FILE, page, member);
    std::string text = page.ToString();
    EXPECT_NE(text.find("<title>"), std::string::npos) << member;
    for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) {
      std::string target = (*it)[2].str();
      if (ClassifyHelpLink(target) == THelpLink::Shell) continue;
      std::string name, anchor;
      SplitHelpName(target, name, anchor);
      if (name.empty()) continue;
      ++links;
      EXPECT_TRUE(has(name)) << member << " names " << target;
    }
  }
  EXPECT_GT(links, 30);
}

}  // namespace
