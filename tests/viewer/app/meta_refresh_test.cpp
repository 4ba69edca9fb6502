// A page that moves on by itself (META refresh) in the main window: armed by
// every page that carries one, the home page of a publication just opened
// too; carried out only as a page load or a move in the history.
#include <set>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QTest>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "tests/viewer/app/form1_fixture.h"

namespace {

using MetaRefreshTest = Form1Test;

// The window is placed and laid out again once the publication is open:
// the home page's refresh stays armed through that and moves on after its
// delay. A page being loaded disarms it.
TEST_F(MetaRefreshTest, TheHomePageOfAPublicationJustOpenedMovesOn) {
  auto f = Open(Publication("meta.htz", {},
                            {{"\\pub\\index.htm", "<html><head><title>Home</title>"
                                                  "<meta http-equiv=\"refresh\" content=\"2; URL=next.htm\"></head>"
                                                  "<body>Moves on</body></html>"},
                             {"\\pub\\next.htm", "<title>Next</title><p>Arrived</p>"},
                             {"\\pub\\other.htm", "<title>Other</title><p>Elsewhere</p>"}}));
  EXPECT_TRUE(f->Meta().Armed());
  EXPECT_EQ(f->Meta().Target(), "next.htm");
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->resize(700, 500);
  QApplication::processEvents();
  EXPECT_TRUE(f->Meta().Armed());
  clock.Advance(2000);
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Next");
  f->HomeButtonClick();
  ASSERT_TRUE(f->Meta().Armed());
  f->LoadPage("other.htm");
  EXPECT_FALSE(f->Meta().Armed());
  clock.Advance(2000);
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Other");
}

// A frameset page's refresh is seen as a page's is, once its frames are
// loaded, and moves on the same way.
TEST_F(MetaRefreshTest, AFramesetPageRefreshesLikeAPage) {
  const char* frameset =
      "<html><head><title>Frames</title><meta http-equiv=\"refresh\" content=\"1;URL=next.htm\"></head>"
      "<frameset cols=\"50%,50%\"><frame name=\"left\" src=\"left.htm\"><frame name=\"main\" src=\"main.htm\">"
      "</frameset></html>";
  auto f = Open(Publication("frames.htz", {},
                            {{"\\pub\\index.htm", frameset},
                             {"\\pub\\left.htm", "<title>Left</title><p>Menu</p>"},
                             {"\\pub\\main.htm", "<title>Main</title><p>Body</p>"},
                             {"\\pub\\next.htm", "<title>Next</title><p>Arrived</p>"}}));
  ASSERT_EQ(f->Viewer()->GetDocTitle(), "Frames");
  EXPECT_TRUE(f->Meta().Armed());
  EXPECT_EQ(f->Meta().Target(), "next.htm");
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  clock.Advance(1000);
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Next");
}

// Back to a page that moves on arms its refresh again; a frameset page
// does the same, whether it fills the window or a frame of another
// frameset (its frames reloaded from the history disarm it first).
TEST_F(MetaRefreshTest, BackToAPageThatMovesOnArmsItAgain) {
  const std::string refresh = "<meta http-equiv=\"refresh\" content=\"1;URL=next.htm\">";
  const std::string frames = "<frameset cols=\"50%,50%\"><frame src=\"left.htm\"><frame src=\"main.htm\"></frameset>";
  struct Case {
    const char* what;
    const char* publication;
    std::string page;  // the page that moves on, opened from the home page
    std::string shown;  // its title once shown
  } cases[] = {
      {"a page", "page.htz", "<html><head><title>Moving</title>" + refresh + "</head><body>Soon</body></html>", "Moving"},
      {"a frameset", "frameset.htz", "<html><head><title>Moving</title>" + refresh + "</head>" + frames + "</html>", "Moving"},
      // The outer frameset's frame holds the moving frameset.
      {"a frameset in a frame", "nested.htz", "<html><head><title>Outer</title></head><frameset rows=\"50%,50%\">"
                                "<frame src=\"inner.htm\"><frame src=\"main.htm\"></frameset></html>",
       "Outer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Open(Publication(c.publication, {},
                              {{"\\pub\\index.htm", "<title>Home</title><p>Start</p>"},
                               {"\\pub\\moving.htm", c.page},
                               {"\\pub\\inner.htm", "<html><head><title>Inner</title>" + refresh + "</head>" +
                                                        frames + "</html>"},
                               {"\\pub\\left.htm", "<title>Left</title><p>Menu</p>"},
                               {"\\pub\\main.htm", "<title>Main</title><p>Body</p>"},
                               {"\\pub\\next.htm", "<title>Next</title><p>Arrived</p>"}}));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->LoadPage("moving.htm");
    ASSERT_EQ(f->Viewer()->GetDocTitle(), c.shown);
    ASSERT_TRUE(f->Meta().Armed());
    clock.Advance(1000);
    ASSERT_EQ(f->Viewer()->GetDocTitle(), "Next");
    f->retrocede();
    EXPECT_EQ(f->Viewer()->GetDocTitle(), c.shown);
    EXPECT_TRUE(f->Meta().Armed());
    EXPECT_EQ(f->Meta().Target(), "next.htm");
    clock.Advance(1000);
    EXPECT_EQ(f->Viewer()->GetDocTitle(), "Next");
  }
}

// Whatever a refresh names, the window only loads a page or moves back or
// forward: the program stays open, no window opens, the font stays.
TEST_F(MetaRefreshTest, ARefreshOnlyLoadsPagesOrMovesInTheHistory) {
  auto f = Open(Publication("words.htz", {"[MENU]", "ON"},
                            {{"\\pub\\index.htm", "<title>Home</title><p>Start</p>"},
                             {"\\pub\\about.htm", "<title>About</title><p>Us</p>"}}));
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  const int size = f->Viewer()->Settings().DefFontSize;
  for (const char* word : {"close", "fontp", "fontm", "find", "findall", "about", "print", "open"}) {
    SCOPED_TRACE(word);
    dialogs.calls.clear();
    f->Meta().ProcesaMeta(std::string("http-equiv=\"refresh\" content=\"0;URL=") + word + "\"");
    ASSERT_TRUE(f->Meta().Armed());
    clock.Advance(1);
    EXPECT_FALSE(f->Meta().Armed());
    EXPECT_FALSE(f->Terminated());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Viewer()->Settings().DefFontSize, size);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(f->SearchWindow(), nullptr);
    EXPECT_FALSE(f->aboutbox->isVisible());
    EXPECT_EQ(f->Viewer()->GetDocTitle(), "Home");
  }
  f->Meta().ProcesaMeta("http-equiv=\"refresh\" content=\"0;URL=about.htm\"");
  clock.Advance(1);
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "About");
  f->Meta().ProcesaMeta("http-equiv=\"refresh\" content=\"0;URL=back\"");
  clock.Advance(1);
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "Home");
}

// Two pages that move on to each other at once (the program busy with it
// for as long as it runs) keep nothing of the pages before: every page's
// scroll bars draw with the same palette as the last one's, so the style's
// pictures of them are the same pictures, not new ones for each page.
TEST_F(MetaRefreshTest, PagesRefreshingEachOtherKeepNothingOfThePagesBefore) {
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "<p>Line " + std::to_string(i) + "</p>";
  auto page = [&](const char* title, const char* next) {
    return std::string("<html><head><title>") + title + "</title><meta http-equiv=\"refresh\" content=\"0;URL=" +
           next + "\"></head><body><form><select name=s><option>one<option>two</select></form>" + lines +
           "</body></html>";
  };
  auto f = Open(Publication("loop.htz", {"[BACKCOLOR]", "$00E0FFFF"},
                            {{"\\pub\\index.htm", page("A", "b.htm")}, {"\\pub\\b.htm", page("B", "index.htm")}}));
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  std::set<qint64> palettes;
  std::set<std::string> titles;
  for (int i = 0; i < 40; ++i) {
    clock.Advance(1);
    QApplication::processEvents();
    TDocViewer* v = f->Viewer()->CurrentFrameViewer();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->VScrollBar()->isVisible());
    titles.insert(v->GetDocumentName());
    palettes.insert(v->VScrollBar()->palette().cacheKey());
    for (QComboBox* box : v->findChildren<QComboBox*>()) palettes.insert(box->palette().cacheKey());
  }
  EXPECT_EQ(titles, (std::set<std::string>{"A", "B"})) << "the pages moved on";
  EXPECT_EQ(palettes.size(), 1u);
  // The colours are still there: the window's behind the pages, the
  // pages' own.
  f->Viewer()->hide();
  const QImage window = f->centralWidget()->grab().toImage();
  EXPECT_EQ(window.pixelColor(window.width() / 2, window.height() / 2), QColor(0xFF, 0xFF, 0xE0));
}

}  // namespace
