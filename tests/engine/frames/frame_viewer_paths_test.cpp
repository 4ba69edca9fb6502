// Paths of the frame viewer that the viewer program leans on: what FRAME
// and FRAMESET attributes give the frames, the split cursor and drags that
// start on a nested level's edge, image events from the frames, a frame
// whose document cannot be read, and Forward after many history entries.
#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "engine/markup/viewer_host.h"
#include "platform/core/paths.h"
#include "platform/gui/screen.h"
#include "tests/engine/frame_viewer_test_util.h"

namespace {

// What a frameset document's attributes give its frames and viewers.
TEST_F(FrameViewerTest, FrameAndFramesetAttributes) {
  Write("a.htm", Page("A"));
  QImage pic(30, 20, QImage::Format_RGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(QString::fromStdString(dir.Path() + "/pic.bmp")));
  struct Case {
    const char* what;
    const char* doc;
    std::function<void(TFrameSet*)> check;
  } cases[] = {
      {"SCROLLING, MARGINWIDTH and MARGINHEIGHT reach the viewer",
       "<frameset cols=*,*><frame src=a.htm name=s scrolling=no marginwidth=3 marginheight=7>"
       "<frame src=a.htm name=d></frameset>",
       [](TFrameSet* set) {
         TDocViewer* s = set->FrameByName("s")->Viewer();
         EXPECT_EQ(s->ScrollBars(), TScrollStyle::ssNone);
         EXPECT_EQ(s->MarginWidth(), 3);
         EXPECT_EQ(s->MarginHeight(), 7);
         TDocViewer* d = set->FrameByName("d")->Viewer();
         EXPECT_EQ(d->ScrollBars(), TScrollStyle::ssBoth);
         EXPECT_EQ(d->MarginWidth(), 10);
         EXPECT_EQ(d->MarginHeight(), 5);
       }},
      {"an image frame shows the picture as an image page",
       "<frameset rows=*,*><frame src=pic.bmp name=i><frame src=a.htm></frameset>",
       [](TFrameSet* set) {
         TDocViewer* v = set->FrameByName("i")->Viewer();
         ASSERT_NE(v, nullptr);
         EXPECT_EQ(v->DocumentKind(), dkImage);
         EXPECT_EQ(ExtractFileName(v->CurrentFile()), "pic.bmp");
       }},
      {"ROWS with two entries wins over COLS",
       "<frameset rows=*,* cols=*,*,*><frame src=a.htm><frame src=a.htm></frameset>",
       [](TFrameSet* set) {
         EXPECT_TRUE(set->Rows());
         EXPECT_EQ(set->Frames()[1]->geometry(), QRect(0, 200, 400, 200));
       }},
      {"ROWS with one entry gives way to COLS",
       "<frameset rows=* cols=*,*><frame src=a.htm><frame src=a.htm></frameset>",
       [](TFrameSet* set) {
         EXPECT_FALSE(set->Rows());
         EXPECT_EQ(set->Frames()[1]->geometry(), QRect(200, 0, 200, 400));
       }},
      {"a huge BORDER is held to 100 pixels",
       "<frameset cols=*,* border=5000><frame src=a.htm><frame src=a.htm></frameset>",
       [](TFrameSet* set) {
         EXPECT_EQ(set->BorderWidth(), 100);
         EXPECT_EQ(set->Inset(), 0);
         EXPECT_EQ(set->Frames()[0]->BevelWidth(), 100);
       }},
      {"a negative BORDER counts as none",
       "<frameset cols=*,* border=-7><frame src=a.htm><frame src=a.htm></frameset>",
       [](TFrameSet* set) {
         EXPECT_EQ(set->BorderWidth(), 0);
         EXPECT_EQ(set->Inset(), 2);
         EXPECT_EQ(set->Frames()[0]->Viewer()->BorderStyle(), THTMLBorderStyle::htNone);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer->LoadFromFile(Write("attr" + std::to_string(n++) + ".htm", c.doc));
    Settle();
    c.check(Set());
  }
}

// The split cursor over a border, by the direction of the level, and mouse
// events near a nested level's own edge go up to the level that holds it.
TEST_F(FrameViewerTest, SplitCursorsAndDragsFromNestedEdges) {
  Write("a.htm", Page("A"));
  struct Case {
    const char* what;
    const char* doc;
    QPoint at;  // in the first frame of the document
    TCursor cursor;
  } cases[] = {
      {"rows: vertical split", "<frameset rows=*,* border=4><frame src=a.htm><frame src=a.htm>"
                               "</frameset>",
       QPoint(100, 198), crVSplit},
      {"columns: horizontal split", "<frameset cols=*,* border=4><frame src=a.htm>"
                                    "<frame src=a.htm></frameset>",
       QPoint(198, 100), crHSplit},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer->LoadFromFile(Write("split" + std::to_string(n++) + ".htm", c.doc));
    Settle();
    QTest::mouseMove(Set()->Frames()[0], c.at);
    EXPECT_EQ(ControlCursor(Set()), c.cursor);
  }
  // A nested rows level in the left column: its right edge is the outer
  // border, so a drag that starts there moves the outer border.
  Write("inner.htm", "<frameset rows=*,*><frame src=a.htm><frame src=a.htm></frameset>");
  viewer->LoadFromFile(Write("outer.htm", "<frameset cols=*,* border=4><frame src=inner.htm "
                                          "name=holder><frame src=a.htm></frameset>"));
  Settle();
  TFrame* holder = Set()->FrameByName("holder");
  ASSERT_NE(holder->Nested(), nullptr);
  TSubFrameSet* nested = holder->Nested();
  const QPoint edge(nested->width() - 1, 100);
  QTest::mouseMove(nested, edge);
  EXPECT_EQ(ControlCursor(Set()), crHSplit);
  QTest::mousePress(nested, Qt::LeftButton, {}, edge);
  EXPECT_EQ(Set()->DraggedLevel, Set());
  QTest::mouseRelease(nested, Qt::LeftButton, {}, QPoint(nested->width() + 50, 100));
  Settle();
  EXPECT_EQ(Set()->DraggedLevel, nullptr);
  EXPECT_EQ(holder->width(), 250);
}

// The host's image handlers hear the images of every frame, with the
// frame's viewer as Sender.
TEST_F(FrameViewerTest, ImageEventsComeFromTheFrames) {
  QImage pic(40, 40, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  ASSERT_TRUE(pic.save(QString::fromStdString(dir.Path() + "/pic.bmp")));
  Write("img.htm", "<body><img src=pic.bmp width=40 height=40></body>");
  std::vector<std::string> seen;
  events.OnImageOver = [&](TObject* s, TObject*, TShiftState, int, int) {
    seen.push_back(s == viewer->ViewerOfFrame("right") ? "over right" : "over ?");
  };
  events.OnImageClick = [&](TObject* s, TObject*, TMouseButton, TShiftState, int, int) {
    seen.push_back(s == viewer->ViewerOfFrame("right") ? "click right" : "click ?");
  };
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("imgs.htm", "<frameset cols=*,*><frame src=a.htm name=left>"
                                         "<frame src=img.htm name=right></frameset>"));
  Settle();
  TDocViewer* right = viewer->ViewerOfFrame("right");
  ASSERT_NE(right, nullptr);
  const QPoint inside(right->MarginWidth() + 20, right->MarginHeight() + 20);
  QTest::mouseMove(right->PaintPanel(), inside);
  QTest::mouseClick(right->PaintPanel(), Qt::LeftButton, {}, inside);
  Settle();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), "over right");
  EXPECT_EQ(seen.back(), "click right");
}

// A frame whose new document cannot even be tested raises "Can't load: "
// and keeps what it showed.
TEST_F(FrameViewerTest, AnUnreadableFrameDocumentCannotLoad) {
  LoadTwoFrames();
  const std::string p1 = dir.Path() + "/p1.htm";
  // The host maps the page to a file that is not there.
  events.OnDocumentRequest = [&](TObject*, const std::string& src, THostDocument& d) {
    d.FileName = src == p1 ? dir.Path() + "/vanished.htm" : src;
  };
  try {
    viewer->LoadIntoFrame("main", p1);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Can't load: " + p1);
  }
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  EXPECT_FALSE(viewer->IsBusy());
}

// Forward still finds the frame entry to move to once the frameset has made
// more frame history entries than the stamps once allowed (9999).
TEST_F(FrameViewerTest, ForwardWorksPastManyHistoryStamps) {
  viewer->SetHistoryMaxCount(10);
  LoadTwoFrames();
  while (viewer->CurrentFrameSet()->NextHistoryStamp() < 20000) {
  }
  ClickText(viewer->ViewerOfFrame("nav"), "One");
  ClickText(viewer->ViewerOfFrame("nav"), "Two");
  viewer->HistoryBack();
  viewer->HistoryBack();
  ASSERT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  ASSERT_TRUE(viewer->FwdButtonEnabled());
  viewer->HistoryForward();
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P1 text"));
  viewer->HistoryForward();
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P2 text"));
  EXPECT_FALSE(viewer->FwdButtonEnabled());
}

}  // namespace
