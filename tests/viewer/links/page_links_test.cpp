// Links as today's manuals write them, clicked in the viewer's main window
// offscreen: "./" names from the top folder and from a sub-folder, anchors
// whose names hold ":" in the same page, another page, a frame and the
// history, and a page that declares UTF-8 naming a picture and a page with
// accented names.
#include <fstream>

#include <QApplication>
#include <gtest/gtest.h>

#include "engine/document/section_list.h"
#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "tests/engine/shown_picture.h"
#include "tests/engine/text_point.h"
#include "tests/viewer/app/form1_fixture.h"

namespace {

// Enough paragraphs that an anchor below them lies out of the first view.
std::string Filler() {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "<p>Filler " + std::to_string(i) + "</p>";
  return s;
}

class PageLinksTest : public Form1Test {
 protected:
  std::unique_ptr<TTestForm1> Shown(const std::string& pub) {
    auto f = Open(pub);
    f->resize(700, 500);
    f->show();
    QApplication::processEvents();
    return f;
  }
  // The page the only frame shows, and whether the text is in its view.
  static std::string Page(TTestForm1& f) { return f.Viewer()->CurrentFrameViewer()->DocName(); }
  static bool InView(TDocViewer* v, const std::string& text) {
    QPoint at;
    return TextPoint(v, text, at) && at.y() > 0 && at.y() < v->PaintPanel()->height();
  }
};

TEST_F(PageLinksTest, DotSlashNamesAndColonAnchorsLand) {
  const std::string pub = Publication(
      "manual.htz", {},
      {{"\\pub\\index.htm",
        "<p><a href=\"./glossary.html\">Glossary</a> <a href=\"./b.html#x\">Bx</a> "
        "<a href=\"options.html#:set\">Setting</a> <a href=\"mod/core.html\">Core</a></p>"},
       {"\\pub\\glossary.html", "<p>Top glossary page</p>"},
       {"\\pub\\b.html", Filler() + "<p><a name=\"x\">Anchor x here</a></p>" + Filler()},
       {"\\pub\\options.html", "<p><a href=\"#:set\">Same page</a> <a href=\"./options.html#:wrap\">Self</a></p>" +
                                   Filler() + "<p><a name=\":set\">The set command</a></p>" + Filler() +
                                   "<p><a name=\":wrap\">The wrap option</a></p>" + Filler()},
       {"\\pub\\mod\\core.html",
        "<p><a href=\"./glossary.html\">Mod words</a> <a href=\"../glossary.html\">Up words</a> "
        "<a href=\"./../options.html#:set\">Up set</a></p>"},
       {"\\pub\\mod\\glossary.html", "<p>Module glossary page</p>"}});
  auto f = Shown(pub);
  struct Step {
    std::string click, page, in_view;
  };
  const std::vector<Step> steps = {
      {"Glossary", "\\pub\\glossary.html", "Top glossary page"},
      {"", "\\pub\\index.htm", ""},  // back
      {"Bx", "\\pub\\b.html", "Anchor x here"},
      {"", "\\pub\\index.htm", ""},
      {"Setting", "\\pub\\options.html", "The set command"},
      {"Self", "\\pub\\options.html", "The wrap option"},
      {"Same page", "\\pub\\options.html", "The set command"},
      {"home", "\\pub\\index.htm", ""},
      {"Core", "\\pub\\mod\\core.html", "Mod words"},
      {"Mod words", "\\pub\\mod\\glossary.html", "Module glossary page"},
      {"", "\\pub\\mod\\core.html", "Up words"},
      {"Up words", "\\pub\\glossary.html", "Top glossary page"},
      {"", "\\pub\\mod\\core.html", "Up set"},
      {"Up set", "\\pub\\options.html", "The set command"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click.empty() ? "back" : s.click);
    if (s.click.empty()) {
      f->retrocede();
      QApplication::processEvents();
    } else if (s.click == "home") {
      f->HomeButtonClick();
      QApplication::processEvents();
    } else {
      TDocViewer* v = f->Viewer()->CurrentFrameViewer();
      ASSERT_TRUE(ClickTextIn(v, s.click));
    }
    EXPECT_TRUE(Calls("message").empty()) << Calls("message").front();
    EXPECT_EQ(Page(*f), s.page);
    if (!s.in_view.empty()) {
      EXPECT_TRUE(InView(f->Viewer()->CurrentFrameViewer(), s.in_view));
    }
  }
  // Back to an anchor with ":" from another page: the history keeps its place.
  ASSERT_TRUE(ClickTextIn(f->Viewer()->CurrentFrameViewer(), "Same page"));
  f->Viewer()->LoadFromFile("glossary.html");
  f->retrocede();
  QApplication::processEvents();
  EXPECT_EQ(Page(*f), "\\pub\\options.html");
  EXPECT_TRUE(InView(f->Viewer()->CurrentFrameViewer(), "The set command"));
}

TEST_F(PageLinksTest, FramesFollowDotSlashNamesAndColonAnchors) {
  const std::string pub = Publication(
      "framed.htz", {"[HOME]", "c:\\pub\\frames.htm"},
      {{"\\pub\\frames.htm",
        "<frameset cols=\"150,*\"><frame name=\"nav\" src=\"./doc/nav.htm\">"
        "<frame name=\"main\" src=\"./doc/./start.htm\"></frameset>"},
       {"\\pub\\doc\\nav.htm",
        "<p><a href=\"./options.html#:set\" target=\"main\">Set</a></p>"
        "<p><a href=\"../doc/start.htm\" target=\"main\">Start</a></p>"},
       {"\\pub\\doc\\start.htm", "<p>Start page</p>"},
       {"\\pub\\doc\\options.html", Filler() + "<p><a name=\":set\">The set command</a></p>" + Filler()}});
  auto f = Shown(pub);
  TDocViewer* nav = f->Viewer()->ViewerOfFrame("nav");
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(f->Viewer()->ViewerOfFrame("main"), nullptr);
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("main")->DocName(), "\\pub\\doc\\start.htm");
  ASSERT_TRUE(ClickTextIn(nav, "Set"));
  TDocViewer* main = f->Viewer()->ViewerOfFrame("main");
  EXPECT_EQ(main->DocName(), "\\pub\\doc\\options.html");
  EXPECT_TRUE(InView(main, "The set command"));
  ASSERT_TRUE(ClickTextIn(nav, "Start"));
  EXPECT_EQ(f->Viewer()->ViewerOfFrame("main")->DocName(), "\\pub\\doc\\start.htm");
  f->retrocede();
  QApplication::processEvents();
  main = f->Viewer()->ViewerOfFrame("main");
  EXPECT_EQ(main->DocName(), "\\pub\\doc\\options.html");
  EXPECT_TRUE(InView(main, "The set command"));
  EXPECT_TRUE(Calls("message").empty());
}

// The same page with and without its UTF-8 declaration reaches the same
// picture and page, whose names the file system holds in UTF-8.
TEST_F(PageLinksTest, AUtf8PageReachesAccentedNames) {
  const std::string body = "<p><img src=\"\xC3\xA9t\xC3\xA9.gif\" width=20 height=20></p>"
                           "<p><a href=\"caf\xC3\xA9.htm\">Caf\xC3\xA9 page</a></p>";
  for (const std::string& head : {std::string("<meta charset=\"utf-8\">"), std::string()}) {
    SCOPED_TRACE(head.empty() ? "undeclared" : "declared");
    const std::string pub = Publication(
        "utf8.htz", {},
        {{"\\pub\\index.htm", head + body},
         {"\\pub\\\xC3\xA9t\xC3\xA9.gif", BmpBytes(20, 20, Qt::green)},
         {"\\pub\\caf\xC3\xA9.htm", "<p>The coffee page</p>"}});
    auto f = Shown(pub);
    EXPECT_EQ(PictureColour(f->Viewer()->CurrentFrameViewer()), clLime);
    ASSERT_TRUE(ClickTextIn(f->Viewer()->CurrentFrameViewer(), "Caf"));
    EXPECT_EQ(Page(*f), "\\pub\\caf\xC3\xA9.htm");
    EXPECT_TRUE(Calls("message").empty());
    dialogs.calls.clear();
  }
}

// A page member that cannot be read, opened by a link, is named with what
// is wrong with it, as a damaged publication is when it is opened.
TEST_F(PageLinksTest, ADamagedPageSaysWhatIsWrong) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "<p>Line " + std::to_string(i * 7919 % 1000) + " of the long page</p>";
  const std::string pub = Publication(
      "damaged.htz", {}, {{"\\pub\\index.htm", "<p><a href=\"./long.htm\">Long</a></p>"}, {"\\pub\\long.htm", text}});
  // The end of the page's coded bytes (the archive's last) is overwritten.
  {
    std::fstream file(pub, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-100, std::ios::end);
    file << std::string(64, '\x5A');
  }
  auto f = Shown(pub);
  ASSERT_TRUE(ClickTextIn(f->Viewer()->CurrentFrameViewer(), "Long"));
  EXPECT_EQ(Page(*f), "\\pub\\index.htm");
  const std::vector<std::string> messages = Calls("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Can't load: \\pub\\long.htm\nTruncated or damaged archive: the file \\pub\\long.htm "
                         "does not expand to the bytes it was stored with");
}

}  // namespace
