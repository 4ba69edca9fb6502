// The status bar of the main window: the link under the mouse shows there
// while its page is shown; whatever way the window moves to another page,
// or to another place of the page through the history, the status bar
// shows the title of what is shown now.
#include <functional>

#include <QApplication>
#include <QTest>

#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "tests/engine/text_point.h"
#include "tests/viewer/app/form1_fixture.h"

namespace {

class StatusBarTest : public Form1Test {
 protected:
  std::unique_ptr<TForm1> OpenLinks() {
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "<p>line</p>";
    auto f = Open(Publication(
        "status.htz", {"[SHOWURL]", "ON"},
        {{"\\pub\\index.htm", "<html><title>Home</title><p><a href=\"second.htm\">Second</a></p>"
                              "<p><a href=\"#omitted\">Jump</a></p><p><a href=\"frames.htm\">Framed</a></p>"
                              "<p><a href=\"moves.htm\">Moves</a></p>" +
                                  lines + "<p><a name=\"omitted\">Omitted part</a></p>"},
         {"\\pub\\second.htm", "<html><title>Second</title><p><a href=\"index.htm\">Home</a></p>"},
         {"\\pub\\frames.htm",
          "<title>Framed</title><frameset cols=\"100,*\"><frame name=\"nav\" src=\"nav.htm\">"
          "<frame name=\"main\" src=\"one.htm\"></frameset>"},
         {"\\pub\\nav.htm", "<title>Nav</title><p><a href=\"two.htm\" target=\"main\">Two</a></p>"},
         {"\\pub\\one.htm", "<title>One</title><p>One</p>"},
         {"\\pub\\two.htm", "<title>Two</title><p>Two</p>"},
         {"\\pub\\moves.htm",
          "<html><head><title>Moves</title><meta http-equiv=\"refresh\" content=\"1; URL=second.htm\">"
          "</head><body><p><a href=\"second.htm\">Onwards</a></p></body></html>"}}));
    f->show();
    f->resize(640, 480);
    QApplication::processEvents();
    return f;
  }
  // A click on the link whose text is Text in V.
  static void ClickLink(TDocViewer* v, const std::string& text) { ASSERT_TRUE(ClickTextIn(v, text)) << text; }
};

TEST_F(StatusBarTest, ACoveredLinkIsForgottenWhenThePageChanges) {
  auto f = OpenLinks();
  auto page = [&] { return f->Viewer()->CurrentFrameViewer(); };
  struct Case {
    const char* how;
    std::function<void()> before;  // to the page the case starts from
    const char* covered;           // the link the mouse is over there
    const char* shown;             // what the status bar shows for it
    std::function<void()> move;
    const char* title;  // of what is shown after the move
  } cases[] = {
      {"a link", [] {}, "second.htm", "second", [&] { ClickLink(page(), "Second"); }, "Second"},
      {"Back", [] {}, "index.htm", "index", [&] { f->retrocede(); }, "Home"},
      {"Forward", [] {}, "second.htm", "second", [&] { f->avanza(); }, "Second"},
      {"Home", [] {}, "index.htm", "index", [&] { f->HomeButtonClick(); }, "Home"},
      {"a place of the page", [] {}, "#omitted", "omitted", [&] { ClickLink(page(), "Jump"); }, "Home"},
      {"Back to the top of the page", [] {}, "#omitted", "omitted", [&] { f->retrocede(); }, "Home"},
      {"Forward to the place", [] {}, "#omitted", "omitted", [&] { f->avanza(); }, "Home"},
      {"a frame's page", [&] { f->HomeButtonClick(); ClickLink(page(), "Framed"); }, "two.htm", "two",
       [&] { ClickLink(f->Viewer()->ViewerOfFrame("nav"), "Two"); }, "Framed"},
      {"Back in a frame", [] {}, "two.htm", "two", [&] { f->retrocede(); }, "Framed"},
      {"Forward in a frame", [] {}, "two.htm", "two", [&] { f->avanza(); }, "Framed"},
      {"a META refresh", [&] { f->HomeButtonClick(); ClickLink(page(), "Moves"); }, "second.htm", "second",
       [&] { clock.Advance(1000); }, "Second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.before();
    f->ViewerHotSpotTargetCovered(nullptr, "", c.covered);
    ASSERT_EQ(f->StatusText(), c.shown);
    c.move();
    EXPECT_EQ(f->StatusText(), c.title);
  }
}

}  // namespace
