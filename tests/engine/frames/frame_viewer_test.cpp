// The frame viewer on the off-screen platform: frameset documents laid out
// as frames, border dragging with the mouse, link targets, the host's
// document requests, the four-level limit, error pages and the two-level
// history.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/frames/frame_viewer.h"
#include "engine/images/image_cache.h"
#include "engine/frames/frameset.h"
#include "engine/view/paint_panel.h"
#include "engine/document/section_list.h"
#include "engine/markup/viewer_host.h"
#include "engine/view/vw_printer.h"
#include "platform/gui/screen.h"

#include "tests/engine/frame_viewer_test_util.h"
#include "tests/engine/shown_picture.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

TEST_F(FrameViewerTest, SinglePageIsOneFrameWithoutBorder) {
  viewer->LoadFromFile(Write("one.htm", Page("Single")));
  ASSERT_EQ(Set()->Frames().size(), 1u);
  TDocViewer* v = viewer->CurrentFrameViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->BorderStyle(), THTMLBorderStyle::htNone);
  EXPECT_EQ(Set()->Frames()[0]->BevelWidth(), 0);
  EXPECT_EQ(viewer->GetDocTitle(), "Single");
  EXPECT_TRUE(Shows(v, "Single text"));
  // A page without TITLE has an empty title, never its file name.
  viewer->LoadFromFile(Write("untitled.htm", "<p>nothing</p>"));
  EXPECT_EQ(viewer->GetDocTitle(), "");
}

TEST_F(FrameViewerTest, FramesTakeTheirRowSizes) {
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("rows.htm",
                             "<frameset rows=\"100,*,2*\"><frame src=a.htm name=f1>"
                             "<frame src=a.htm name=f2><frame src=a.htm name=f3></frameset>"));
  Settle();
  std::vector<TFrame*> f = Set()->Frames();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0]->geometry(), QRect(0, 0, 400, 100));
  EXPECT_EQ(f[1]->geometry(), QRect(0, 100, 400, 100));
  EXPECT_EQ(f[2]->geometry(), QRect(0, 200, 400, 200));
  EXPECT_EQ(viewer->ViewerOfFrame("F2"), f[1]->Viewer());  // names ignore case
  // A resize keeps the proportions.
  viewer->resize(400, 800);
  Settle();
  // The pixel row keeps its pixels; the stars share the rest 1:2.
  EXPECT_EQ(f[0]->height(), 100);
  EXPECT_EQ(f[1]->height(), 233);
  EXPECT_EQ(f[2]->height(), 467);
}

TEST_F(FrameViewerTest, BorderAttributeGivesBevelsAndInset) {
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("b3.htm", "<frameset cols=*,* border=3><frame src=a.htm>"
                                       "<frame src=a.htm></frameset>"));
  for (TFrame* f : Set()->Frames()) {
    EXPECT_EQ(f->BevelWidth(), 3);
    EXPECT_EQ(f->Viewer()->BorderStyle(), THTMLBorderStyle::htFocused);
  }
  EXPECT_EQ(Set()->Inset(), 0);
  viewer->LoadFromFile(Write("b0.htm", "<frameset cols=*,* border=0><frame src=a.htm>"
                                       "<frame src=a.htm></frameset>"));
  EXPECT_EQ(Set()->Inset(), 2);
  EXPECT_EQ(Set()->BevelWidth(), 2);
  for (TFrame* f : Set()->Frames()) {
    EXPECT_EQ(f->BevelWidth(), 0);
    EXPECT_EQ(f->Viewer()->BorderStyle(), THTMLBorderStyle::htNone);
  }
}

TEST_F(FrameViewerTest, DraggingABorderResizesBothNeighbours) {
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("cols.htm", "<frameset cols=\"200,*\" border=4><frame src=a.htm>"
                                         "<frame src=a.htm></frameset>"));
  Settle();
  std::vector<TFrame*> f = Set()->Frames();
  ASSERT_EQ(f.size(), 2u);
  ASSERT_EQ(f[0]->width(), 200);
  // The bevel of the left frame, two pixels before the border.
  QTest::mouseMove(f[0], QPoint(198, 100));
  EXPECT_EQ(ControlCursor(Set()), crHSplit);
  QTest::mousePress(f[0], Qt::LeftButton, {}, QPoint(198, 100));
  EXPECT_EQ(Set()->DraggedLevel, Set());
  QTest::mouseMove(f[0], QPoint(250, 100));
  EXPECT_TRUE(Set()->FocusLine()->isVisible());
  QTest::mouseRelease(f[0], Qt::LeftButton, {}, QPoint(250, 100));
  Settle();
  EXPECT_EQ(Set()->DraggedLevel, nullptr);
  EXPECT_FALSE(Set()->FocusLine()->isVisible());
  EXPECT_EQ(f[0]->geometry(), QRect(0, 0, 250, 400));
  EXPECT_EQ(f[1]->geometry(), QRect(250, 0, 150, 400));
  // A drag cannot push a border past its neighbour's far edge.
  QTest::mousePress(f[1], Qt::LeftButton, {}, QPoint(1, 100));
  QTest::mouseRelease(f[1], Qt::LeftButton, {}, QPoint(-300, 100));
  Settle();
  EXPECT_EQ(f[0]->width(), 1);
  EXPECT_EQ(f[1]->width(), 399);
}

TEST_F(FrameViewerTest, NoResizeFrameLocksBothBorders) {
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("lock.htm", "<frameset cols=\"100,100,*\" border=4>"
                                         "<frame src=a.htm><frame src=a.htm noresize>"
                                         "<frame src=a.htm></frameset>"));
  Settle();
  std::vector<TFrame*> f = Set()->Frames();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(Set()->BorderLocked(1));
  EXPECT_TRUE(Set()->BorderLocked(2));
  QTest::mouseMove(f[0], QPoint(98, 50));
  EXPECT_NE(ControlCursor(Set()), crHSplit);
  QTest::mousePress(f[0], Qt::LeftButton, {}, QPoint(98, 50));
  QTest::mouseRelease(f[0], Qt::LeftButton, {}, QPoint(150, 50));
  Settle();
  EXPECT_EQ(Set()->DraggedLevel, nullptr);
  EXPECT_EQ(f[0]->width(), 100);
  EXPECT_EQ(f[1]->width(), 100);
}

TEST_F(FrameViewerTest, LinkTargetsChooseTheFrame) {
  LoadTwoFrames();
  ASSERT_EQ(Set()->Frames().size(), 2u);
  TFrameSet* set = Set();
  TDocViewer* nav = viewer->ViewerOfFrame("nav");
  ASSERT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  std::vector<std::string> blank;
  events.OnBlankWindowRequest = [&](TObject*, const std::string& t, const std::string& u) {
    blank.push_back(t + " " + u);
  };
  ClickText(nav, "One");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P1 text"));
  EXPECT_EQ(viewer->ViewerOfFrame("nav"), nav);
  // A target naming no frame goes to the host and loads nothing.
  ClickText(nav, "Away");
  EXPECT_EQ(blank, std::vector<std::string>{"elsewhere x.htm"});
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P1 text"));
  // No target: the frame of the link.
  ClickText(nav, "Self");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("nav"), "P2 text"));
  EXPECT_EQ(Set(), set);
}

// A contents frame's link to a section marked with id= scrolls the other
// frame to it, and back and forward find it again.
TEST_F(FrameViewerTest, LinksToAnIdInAnotherFrameLand) {
  viewer->SetHistoryMaxCount(10);
  std::string body;
  for (int i = 0; i < 40; ++i) body += "<p>Filler paragraph " + std::to_string(i) + "</p>";
  Write("chapter.htm", "<title>Chapter</title><body>" + body + "<h2 id=\"sec3\">Section three</h2>" + body);
  Write("toc.htm",
        "<p><a href=\"chapter.htm#sec3\" target=\"main\">Three</a></p>"
        "<p><a href=\"p0.htm\" target=\"main\">Zero</a></p>");
  Write("p0.htm", Page("P0"));
  viewer->LoadFromFile(Write("book.htm",
                             "<frameset cols=\"30%,*\"><frame src=\"toc.htm\" name=\"toc\">"
                             "<frame src=\"p0.htm\" name=\"main\"></frameset>"));
  Settle();
  auto landed = [this] {
    TDocViewer* main = viewer->ViewerOfFrame("main");
    if (!Shows(main, "Section three")) return -1;
    TBitmap scratch(1, 1);
    int x = 0, y = 0;
    main->Document().CursorToXY(scratch.Canvas(), main->Document().FindString(0, "Section three", true), x, y);
    return y - main->VScrollBarPosition();
  };
  ClickText(viewer->ViewerOfFrame("toc"), "Three");
  int first = landed();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 30) << "the section's heading at the top of the frame";
  ClickText(viewer->ViewerOfFrame("toc"), "Zero");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  viewer->HistoryBack();
  Settle();
  EXPECT_EQ(landed(), first) << "back to the section";
}

TEST_F(FrameViewerTest, TopAndParentReplaceTheFrameset) {
  for (const char* link : {"Top", "Parent"}) {
    LoadTwoFrames();
    TFrameSet* set = Set();
    ClickText(viewer->ViewerOfFrame("nav"), link);
    EXPECT_NE(Set(), set) << link;
    ASSERT_EQ(Set()->Frames().size(), 1u) << link;
    EXPECT_EQ(viewer->ViewerOfFrame("nav"), nullptr);
  }
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "P1 text"));
}

TEST_F(FrameViewerTest, TheHostMayHandleALinkItself) {
  LoadTwoFrames();
  std::string seen;
  events.OnHotSpotTargetClick = [&](TObject*, const std::string& t, const std::string& u,
                                     bool& handled) {
    seen = t + " " + u;
    handled = true;
  };
  ClickText(viewer->ViewerOfFrame("nav"), "One");
  EXPECT_EQ(seen, "main p1.htm");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
}

TEST_F(FrameViewerTest, StreamRequestsSupplyEveryDocument) {
  std::map<std::string, std::string> docs = {
      {"index", "<title>Served</title><frameset rows=*,*><frame src=\"left#end\" name=l>"
                "<frame src=right name=r></frameset>"},
      {"left", "<title>L</title><p>Left side</p><a name=end>end</a>"},
      {"right", "<title>R</title><p>Right side</p><a href=\"left\" target=r>Swap</a>"},
  };
  std::vector<std::string> asked;
  events.OnDocumentRequest = [&](TObject*, const std::string& src, THostDocument& d) {
    asked.push_back(src);
    auto it = docs.find(src);
    if (it != docs.end()) d.Stream = std::make_unique<TMemoryStream>(it->second);
  };
  viewer->LoadFromFile("index");
  Settle();
  EXPECT_EQ(viewer->GetDocTitle(), "Served");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("l"), "Left side"));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("r"), "Right side"));
  // Names reach the host as written, without the destination.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "left"), asked.end());
  EXPECT_EQ(std::find(asked.begin(), asked.end(), "left#end"), asked.end());
  ClickText(viewer->ViewerOfFrame("r"), "Swap");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("r"), "Left side"));
  // A document the host does not have is asked for once and not loaded.
  docs["index"] = "<frameset rows=*,*><frame src=missing name=m><frame src=right></frameset>";
  asked.clear();
  viewer->LoadFromFile("index");
  Settle();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "missing"), 1);
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("m"), "Can't load missing"));
}

// A page is asked for once: the document fetched to see whether it is a
// frameset is the one shown (a page of 60 MB was expanded twice, and both
// copies were held at once).
TEST_F(FrameViewerTest, APageIsAskedForOnce) {
  std::map<std::string, int> asked;
  events.OnDocumentRequest = [&](TObject*, const std::string& src, THostDocument& d) {
    ++asked[src];
    if (src == "page") d.Stream = std::make_unique<TMemoryStream>(std::string("<title>P</title><p>Once</p>"));
    if (src == "set") d.Stream = std::make_unique<TMemoryStream>(std::string("<frameset rows=*,*><frame src=page></frameset>"));
  };
  viewer->LoadFromFile("page");
  Settle();
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "Once"));
  EXPECT_EQ(asked["page"], 1);
  // In a frameset the frameset document is asked for once, and its frame's
  // page once more.
  asked.clear();
  viewer->LoadFromFile("set");
  Settle();
  EXPECT_EQ(asked["set"], 1);
  EXPECT_EQ(asked["page"], 1);
}

TEST_F(FrameViewerTest, AFramesetThatLoadsItselfStopsAtFourLevels) {
  Write("leaf.htm", Page("Leaf"));
  viewer->LoadFromFile(Write("self.htm", "<frameset cols=*,*><frame src=self.htm>"
                                         "<frame src=leaf.htm></frameset>"));
  Settle();
  // Four levels load: each holds one nested set and one leaf page; the
  // frames of level 5 stay empty.
  EXPECT_EQ(Set()->Viewers().size(), 4u);
  int depth = 0;
  TSubFrameSet* level = Set();
  TFrame* last = nullptr;
  while (level) {
    ++depth;
    last = dynamic_cast<TFrame*>(level->Children()[0]);
    ASSERT_NE(last, nullptr);
    level = last->Nested();
  }
  EXPECT_EQ(depth, 5);
  EXPECT_EQ(last->Viewer(), nullptr);
}

TEST_F(FrameViewerTest, AWideSelfLoadingFramesetIsBounded) {
  std::string set = "<frameset cols=\"*,*,*,*,*,*,*,*\">";
  for (int i = 0; i < 8; ++i) set += "<frame src=wide.htm>";
  viewer->LoadFromFile(Write("wide.htm", set + "</frameset>"));
  Settle();
  EXPECT_LE(Set()->LoadedFrames, TFrameSet::MaxFrames);
  EXPECT_EQ(Set()->LoadedFrames, TFrameSet::MaxFrames);
}

TEST_F(FrameViewerTest, UnreadableFrameShowsAnErrorPage) {
  Write("a.htm", Page("A"));
  Write("notes.txt", "<b>plain</b>  kept");
  viewer->LoadFromFile(Write("bad.htm", "<frameset rows=*,*,*><frame src=nothere.htm name=x>"
                                        "<frame src=a.htm name=y><frame src=notes.txt name=t>"
                                        "</frameset>"));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("x"), "Can't load"));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("y"), "A text"));
  // A text file shows as text, markup and blanks as they stand.
  ASSERT_NE(viewer->ViewerOfFrame("t"), nullptr);
  EXPECT_EQ(viewer->ViewerOfFrame("t")->DocumentKind(), dkText);
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("t"), "<b>plain</b>  kept"));
}

// A host that delivers documents gives each as lines, a stream, a buffer
// or the name of a file to read instead; when it gives nothing the file of
// that name is not read.
TEST_F(FrameViewerTest, TheHostGivesDocumentsInEveryForm) {
  std::string file = Write("real.htm", Page("Real"));
  std::string other = Write("other.htm", "<title>Other</title><p>From the other file</p>");
  TStringList lines;
  lines.Add("<title>Lines</title><p>From lines</p>");
  std::vector<std::string> calls;
  std::function<void(THostDocument&)> give = [](THostDocument&) {};
  events.OnDocumentRequest = [&](TObject*, const std::string& src, THostDocument& d) {
    calls.push_back(src);
    give(d);
  };
  EXPECT_THROW(viewer->LoadFromFile(file), EInOutError);
  EXPECT_FALSE(Shows(viewer->CurrentFrameViewer(), "Real text"));
  EXPECT_EQ(calls, std::vector<std::string>{file});
  struct Case {
    const char* form;
    std::function<void(THostDocument&)> give;
    const char* title;
    const char* text;
  } cases[] = {
      {"lines", [&](THostDocument& d) { d.Strings = &lines; }, "Lines", "From lines"},
      {"stream", [](THostDocument& d) {
         d.Stream = std::make_unique<TMemoryStream>(std::string("<title>Stream</title><p>From a stream</p>"));
       }, "Stream", "From a stream"},
      {"buffer", [](THostDocument& d) { d.Buffer = "<title>Mem</title><p>From memory</p>"; }, "Mem",
       "From memory"},
      {"file", [&](THostDocument& d) { d.FileName = other; }, "Other", "From the other file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    give = c.give;
    viewer->LoadFromFile(std::string("doc-") + c.form);
    EXPECT_EQ(viewer->GetDocTitle(), c.title);
    EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), c.text));
  }
}

// When the host delivers documents no page, picture or text name is read
// from the disk by the engine: pictures go to the image request with the
// name as written, text files to the document request, and a page, picture
// or frame the host does not give shows nothing of the local file.
TEST_F(FrameViewerTest, WhenTheHostDeliversDocumentsNothingIsReadFromTheDisk) {
  std::string secret = Write("secret.htm", Page("Secret"));
  std::string secret_txt = Write("secret.txt", "Secret text");
  std::vector<std::string> streams, images;
  events.OnDocumentRequest = [&](TObject*, const std::string& src, THostDocument& d) {
    std::unique_ptr<TStream>& stream = d.Stream;
    streams.push_back(src);
    if (src == "notes.txt") stream = std::make_unique<TMemoryStream>(std::string("Plain notes\r\n"));
    if (src == "frames.htm")
      stream = std::make_unique<TMemoryStream>(std::string(
          "<frameset cols=\"50%,50%\"><frame src=\"notes.txt\"><frame src=\"" + secret +
          "\"></frameset>"));
  };
  events.OnImageRequest = [&](TObject*, const std::string& src, TMemoryStream*& stream) {
    images.push_back(src);
    stream = nullptr;
  };
  viewer->LoadFromFile("notes.txt");
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "Plain notes"));
  viewer->LoadFromFile("pics/flower.gif");
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images.back(), "pics/flower.gif");
  EXPECT_THROW(viewer->LoadFromFile(secret), EInOutError);
  EXPECT_THROW(viewer->LoadFromFile(secret_txt), EInOutError);
  viewer->LoadFromFile("frames.htm");
  ASSERT_EQ(Set()->Viewers().size(), 2u);
  bool any_secret = false;
  for (TDocViewer* v : Set()->Viewers()) any_secret = any_secret || Shows(v, "Secret");
  EXPECT_FALSE(any_secret);
  EXPECT_NE(std::find(streams.begin(), streams.end(), secret), streams.end());
}

TEST_F(FrameViewerTest, AFailedLoadKeepsTheDocumentAndTheFlags) {
  viewer->LoadFromFile(Write("one.htm", Page("Kept")));
  TFrameSet* set = Set();
  std::vector<bool> processing;
  events.OnProcessing = [&](TObject*, bool on) { processing.push_back(on); };
  EXPECT_ANY_THROW(viewer->LoadFromFile(dir.Path() + "/gone.htm"));
  EXPECT_EQ(Set(), set);
  EXPECT_EQ(viewer->GetDocTitle(), "Kept");
  EXPECT_FALSE(viewer->IsBusy());
  // Reloading the shown document after its file went away keeps it shown.
  std::remove((dir.Path() + "/one.htm").c_str());
  EXPECT_ANY_THROW(viewer->LoadFromFile(Set()->FileName));  // the same frameset
  Settle();
  EXPECT_EQ(Set(), set);
  EXPECT_EQ(viewer->GetDocTitle(), "Kept");
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "Kept text"));
  ASSERT_FALSE(processing.empty());
  EXPECT_TRUE(processing.front());
  EXPECT_FALSE(processing.back());
  // Without a host that delivers documents a missing file is reported first.
  viewer->TestFileExists = true;
  try {
    viewer->LoadFromFile("/nonexistent/x.htm");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Can't locate file: /nonexistent/x.htm");
  }
}

// A page cut at the document's cap is shown in its frame as far as it was
// built, with its notice: no error page.
TEST_F(FrameViewerTest, APageCutAtTheCapIsShownNotAnErrorPage) {
  std::string html = "<title>Huge</title><p>first";
  html.reserve(6 * (TSectionList::DefaultSectionLimit + 10));
  for (int i = 0; i <= TSectionList::DefaultSectionLimit; ++i) html += "<p>x";
  EXPECT_NO_THROW(viewer->LoadFromFile(Write("huge.htm", html)));
  TDocViewer* v = viewer->CurrentFrameViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(viewer->GetDocTitle(), "Huge");
  EXPECT_TRUE(v->Document().Truncated);
  EXPECT_TRUE(Shows(v, "first"));
  EXPECT_FALSE(Shows(v, "Can't load"));
  EXPECT_FALSE(viewer->IsBusy());
}

TEST_F(FrameViewerTest, LoadIntoFrameByName) {
  LoadTwoFrames();
  viewer->LoadIntoFrame("MAIN", dir.Path() + "/p2.htm");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P2 text"));
  EXPECT_THROW(viewer->LoadIntoFrame("main", dir.Path() + "/none.htm"), EInOutError);
  std::string asked;
  events.OnBlankWindowRequest = [&](TObject*, const std::string& t, const std::string&) { asked = t; };
  viewer->LoadIntoFrame("popup", "p1.htm");
  EXPECT_EQ(asked, "popup");
}

TEST_F(FrameViewerTest, HistoryMovesThroughFramesAndDocuments) {
  viewer->SetHistoryMaxCount(10);
  int changes = 0;
  events.OnHistoryChange = [&](TObject*) { ++changes; };
  LoadTwoFrames();
  auto main_shows = [&](const char* t) { return Shows(viewer->ViewerOfFrame("main"), t); };
  ClickText(viewer->ViewerOfFrame("nav"), "One");
  ClickText(viewer->ViewerOfFrame("nav"), "Two");
  ASSERT_TRUE(main_shows("P2 text"));
  viewer->LoadFromFile(Write("solo.htm", Page("Solo")));
  EXPECT_EQ(viewer->History().Count(), 2);
  EXPECT_TRUE(viewer->BackButtonEnabled());
  EXPECT_FALSE(viewer->FwdButtonEnabled());
  // Back to the frameset as it was left, then back within its frame.
  viewer->HistoryBack();
  Settle();
  EXPECT_EQ(viewer->GetDocTitle(), "Two frames");
  EXPECT_TRUE(main_shows("P2 text"));
  viewer->HistoryBack();
  EXPECT_TRUE(main_shows("P1 text"));
  viewer->HistoryBack();
  EXPECT_TRUE(main_shows("P0 text"));
  EXPECT_FALSE(viewer->BackButtonEnabled());
  viewer->HistoryForward();
  EXPECT_TRUE(main_shows("P1 text"));
  viewer->HistoryForward();
  EXPECT_TRUE(main_shows("P2 text"));
  viewer->HistoryForward();
  Settle();
  EXPECT_EQ(viewer->GetDocTitle(), "Solo");
  EXPECT_FALSE(viewer->FwdButtonEnabled());
  EXPECT_GT(changes, 0);
  viewer->ClearHistory();
  EXPECT_EQ(viewer->History().Count(), 0);
  EXPECT_FALSE(viewer->BackButtonEnabled());
}

// A frame that showed a nested frameset and goes Back to a page gets its
// bevel (and so the grab area of its border) again; Forward to the nested
// frameset takes it away again.
TEST_F(FrameViewerTest, BackAndForwardKeepTheFramesBevel) {
  viewer->SetHistoryMaxCount(10);
  Write("q1.htm", Page("Q1"));
  Write("q2.htm", Page("Q2"));
  Write("inner.htm", "<frameset rows=*,*><frame src=q1.htm><frame src=q2.htm></frameset>");
  Write("p0.htm", Page("P0"));
  Write("nav.htm", Page("Nav", "<p><a href=\"inner.htm\" target=\"main\">Inner</a></p>"));
  viewer->LoadFromFile(Write("bevels.htm", "<frameset cols=\"40%,*\" border=4>"
                                           "<frame src=\"nav.htm\" name=\"nav\">"
                                           "<frame src=\"p0.htm\" name=\"main\"></frameset>"));
  Settle();
  TFrame* main = Set()->Frames()[1];
  ASSERT_EQ(main->BevelWidth(), 4);
  ClickText(viewer->ViewerOfFrame("nav"), "Inner");
  Settle();
  EXPECT_EQ(main->BevelWidth(), 0) << "a nested frameset has no bevel of its own";
  viewer->HistoryBack();
  Settle();
  ASSERT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  EXPECT_EQ(main->BevelWidth(), 4);
  EXPECT_EQ(viewer->ViewerOfFrame("main")->geometry(), main->rect().adjusted(4, 4, -4, -4));
  viewer->HistoryForward();
  Settle();
  EXPECT_EQ(main->BevelWidth(), 0);
}

TEST_F(FrameViewerTest, SinglePageLinksMakeViewerHistory) {
  viewer->SetHistoryMaxCount(20);
  std::string filler;
  for (int i = 0; i < 60; ++i) filler += "<p>filler " + std::to_string(i) + "</p>";
  Write("b.htm", Page("B", "<p><a href=\"#end\">Down</a></p>" + filler + "<a name=end>e</a>"));
  viewer->LoadFromFile(Write("a.htm", Page("A", "<p><a href=\"b.htm\">To B</a></p>")));
  ClickText(viewer->CurrentFrameViewer(), "To B");
  EXPECT_EQ(viewer->GetDocTitle(), "B");
  EXPECT_EQ(viewer->History().Count(), 2);
  viewer->HistoryBack();
  Settle();
  EXPECT_EQ(viewer->GetDocTitle(), "A");
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "A text"));
  viewer->HistoryForward();
  Settle();
  EXPECT_TRUE(Shows(viewer->CurrentFrameViewer(), "B text"));
  // A link to an anchor of the same page scrolls within the frame; Back
  // scrolls back.
  TFrameSet* b_set = Set();
  ClickText(viewer->CurrentFrameViewer(), "Down");
  EXPECT_EQ(Set(), b_set);
  EXPECT_GT(viewer->CurrentFrameViewer()->VScrollBarPosition(), 0);
  EXPECT_EQ(viewer->History().Count(), 2);
  viewer->HistoryBack();
  EXPECT_EQ(Set(), b_set);
  EXPECT_EQ(viewer->CurrentFrameViewer()->VScrollBarPosition(), 0);
  // The same document again (other case) reloads and adds an entry.
  TFrameSet* same = Set();
  std::string upper = Set()->FileName;
  for (auto& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  viewer->LoadFromFile(upper);
  EXPECT_EQ(Set(), same);
  EXPECT_EQ(viewer->History().Count(), 3);
}

TEST_F(FrameViewerTest, HistoryLimitDropsTheOldest) {
  viewer->SetHistoryMaxCount(3);
  for (int i = 0; i < 5; ++i) viewer->LoadFromFile(Write("d" + std::to_string(i) + ".htm", Page("D" + std::to_string(i))));
  Settle();
  EXPECT_EQ(viewer->History().Count(), 3);
  EXPECT_EQ(viewer->History()[0].Title, "D4");
  // With no history each new document frees the one before.
  viewer->SetHistoryMaxCount(0);
  QPointer<TFrameSet> before = Set();
  viewer->LoadFromFile(Write("e.htm", Page("E")));
  Settle();
  EXPECT_TRUE(before.isNull());
  EXPECT_EQ(viewer->History().Count(), 0);
}

TEST_F(FrameViewerTest, NestedFramesetsResolveParentAndOuterNames) {
  viewer->SetHistoryMaxCount(10);
  Write("p0.htm", Page("P0"));
  Write("p1.htm", Page("P1"));
  Write("p2.htm", Page("P2"));
  Write("links.htm", Page("Links", "<p><a href=\"p1.htm\" target=\"_parent\">Up</a></p>"
                                  "<p><a href=\"p2.htm\" target=\"side\">Side</a></p>"
                                  "<p><a href=\"p1.htm\" target=\"content\">Content</a></p>"));
  Write("inner.htm", "<frameset rows=*,*><frame src=links.htm name=links>"
                     "<frame src=p0.htm name=content></frameset>");
  viewer->LoadFromFile(Write("outer.htm", "<frameset cols=*,*><frame src=inner.htm name=holder>"
                                          "<frame src=p0.htm name=side></frameset>"));
  Settle();
  TFrameSet* set = Set();
  TFrame* holder = set->FrameByName("holder");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->Nested(), nullptr);
  EXPECT_EQ(set->Viewers().size(), 3u);
  // Hovering a link reports its own target.
  std::string covered;
  events.OnHotSpotTargetCovered = [&](TObject* sender, const std::string& t, const std::string& u) {
    covered = t + " " + u;
    EXPECT_EQ(sender, viewer->ViewerOfFrame("links"));
  };
  TDocViewer* links = viewer->ViewerOfFrame("links");
  QPoint at;
  ASSERT_TRUE(TextPoint(links, "Content", at));
  QTest::mouseMove(links->PaintPanel(), at);
  EXPECT_EQ(covered, "content p1.htm");

  ClickText(viewer->ViewerOfFrame("links"), "Content");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("content"), "P1 text"));
  ClickText(viewer->ViewerOfFrame("links"), "Side");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("side"), "P2 text"));
  // "_parent" in a nested set: the frame that holds it, not the document.
  ClickText(viewer->ViewerOfFrame("links"), "Up");
  EXPECT_EQ(Set(), set);
  EXPECT_EQ(holder->Nested(), nullptr);
  EXPECT_TRUE(Shows(holder->Viewer(), "P1 text"));
  EXPECT_EQ(viewer->ViewerOfFrame("links"), nullptr);
  // Back brings the nested set back, as it was.
  viewer->HistoryBack();
  Settle();
  ASSERT_NE(holder->Nested(), nullptr);
  EXPECT_EQ(holder->Viewer(), nullptr);
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("links"), "Links text"));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("content"), "P1 text"));
  viewer->HistoryForward();
  Settle();
  EXPECT_TRUE(Shows(holder->Viewer(), "P1 text"));
}

TEST_F(FrameViewerTest, ProcessingAndReformat) {
  LoadTwoFrames();
  std::vector<bool> seen;
  events.OnProcessing = [&](TObject*, bool on) {
    seen.push_back(on);
    EXPECT_EQ(viewer->IsBusy(), on);
  };
  TDocViewer* main = viewer->ViewerOfFrame("main");
  main->SetVScrollBarPosition(0);
  viewer->ReformatAll();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("nav"), "Nav text"));
  // Loads are refused while busy.
  events.OnProcessing = [&](TObject*, bool on) {
    if (!on) return;
    viewer->LoadFromFile(frames);  // ignored: the viewer is loading
    seen.push_back(true);
  };
  seen.clear();
  viewer->LoadFromFile(Write("one.htm", Page("One")));
  EXPECT_EQ(viewer->GetDocTitle(), "One");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(FrameViewerTest, MouseEventsReachTheHostFromEveryFrame) {
  Write("a.htm", Page("A"));
  std::vector<TObject*> downs;
  events.OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int, int) {
    downs.push_back(sender);
  };
  viewer->LoadFromFile(Write("mix.htm", "<frameset cols=*,*><frame src=a.htm><frame name=empty>"
                                        "</frameset>"));
  Settle();
  std::vector<TFrame*> f = Set()->Frames();
  ASSERT_EQ(f.size(), 2u);
  ASSERT_EQ(f[1]->Viewer(), nullptr);  // no source: an empty frame
  QTest::mouseClick(f[0]->Viewer()->PaintPanel(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(f[1], Qt::LeftButton, {}, QPoint(50, 50));
  Settle();
  EXPECT_EQ(downs, (std::vector<TObject*>{f[0]->Viewer(), f[1]}));
}

// A frame's viewer asks the host when it needs it, so what the host
// answers reaches the frames shown as well as those made later: the mouse,
// the keys, include comments and sounds.
TEST_F(FrameViewerTest, TheHostReachesTheFramesShownBefore) {
  LoadTwoFrames();
  TDocViewer* main = viewer->ViewerOfFrame("main");
  ASSERT_NE(main, nullptr);
  std::vector<std::string> seen;
  events.OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) {
    seen.push_back(s == main ? "down" : "down elsewhere");
  };
  events.OnKeyDown = [&](TObject* s, int& key, TShiftState) {
    if (key == Qt::Key_Down) seen.push_back(s == main ? "key" : "key elsewhere");
  };
  events.OnSoundRequest = [&](TObject*, const std::string& src, int, bool terminate) {
    seen.push_back(terminate ? "stop" : "sound " + src);
  };
  events.OnInclude = [&](TObject*, const std::string& command, std::unique_ptr<TStringList>,
                         std::string& text) {
    seen.push_back("include " + command);
    text = "<p>Included text";
  };
  QTest::mouseClick(main->PaintPanel(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::keyClick(main, Qt::Key_Down);
  main->LoadFromFile(Write("inc.htm", "<p>x<!--#insert a=\"b\" --><bgsound src=s.wav>"));
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "key", "stop", "include insert", "sound s.wav"}));
  EXPECT_TRUE(Shows(main, "Included text"));
}

TEST_F(FrameViewerTest, ALinkMayReplaceItsOwnViewer) {
  // The clicked viewer gives way to a nested frameset while its click is
  // still being handled; it goes when the event loop next runs.
  Write("p0.htm", Page("P0"));
  Write("inner.htm", "<frameset rows=*,*><frame src=p0.htm name=a><frame src=p0.htm name=b>"
                     "</frameset>");
  Write("nest.htm", Page("Nest", "<p><a href=\"inner.htm\">Nest here</a></p>"));
  viewer->LoadFromFile(Write("two.htm", "<frameset cols=*,*><frame src=nest.htm name=n>"
                                        "<frame src=p0.htm name=m></frameset>"));
  TFrame* n = Set()->FrameByName("n");
  QPointer<TDocViewer> clicked = n->Viewer();
  ClickText(clicked, "Nest here");
  EXPECT_TRUE(clicked.isNull());
  ASSERT_NE(n->Nested(), nullptr);
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("a"), "P0 text"));
  EXPECT_EQ(Set()->Viewers().size(), 3u);
}

// The frame viewer's settings reach the viewers of the frames it shows,
// the server root and the print margins among them, and those it makes
// later.
TEST_F(FrameViewerTest, SettingsReachEveryFrameViewer) {
  LoadTwoFrames();
  viewer->ChangeSettings([](TViewerSettings& s) {
    s.DefFontSize = 16;
    s.NoSelect = true;
    s.DefBackground = TColor(0x00FFFF);
    s.ServerRoot = " c:\\srv\\ ";
    s.PrintMarginTop = 3.0;
    s.PrintMarginLeft = 0.5;
  });
  EXPECT_EQ(viewer->Settings().ServerRoot, "c:\\srv");
  auto took_them = [](TDocViewer* v) {
    SCOPED_TRACE(v->CurrentFile());
    EXPECT_EQ(v->DefFontSize(), 16);
    EXPECT_TRUE(v->NoSelect());
    EXPECT_EQ(v->DefBackground(), TColor(0x00FFFF));
    EXPECT_EQ(v->ServerRoot(), "c:\\srv");
    EXPECT_DOUBLE_EQ(v->Settings().PrintMarginTop, 3.0);
    EXPECT_DOUBLE_EQ(v->Settings().PrintMarginLeft, 0.5);
    EXPECT_DOUBLE_EQ(v->Settings().PrintMarginBottom, 2.0);
  };
  ASSERT_EQ(Set()->Viewers().size(), 2u);
  for (TDocViewer* v : Set()->Viewers()) took_them(v);
  ClickText(viewer->ViewerOfFrame("nav"), "Top");
  took_them(viewer->CurrentFrameViewer());
}

TEST_F(FrameViewerTest, CopyRefusesHugeSelections) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "<p>" + std::string(99, 'w') + "</p>";
  viewer->LoadFromFile(Write("big.htm", text));
  TDocViewer* v = viewer->CurrentFrameViewer();
  // The selection end that makes exactly N selected characters.
  auto select = [&](int n) {
    int lo = 0, hi = 60000;
    v->Document().SelB = 0;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      v->Document().SelE = mid;
      if (viewer->SelLength() >= n) hi = mid; else lo = mid + 1;
    }
    v->Document().SelE = lo;
    return viewer->SelLength();
  };
  ASSERT_EQ(select(31999), 31999);
  EXPECT_NO_THROW(viewer->CopyToClipboard());
  ASSERT_EQ(select(32000), 32000);
  try {
    viewer->CopyToClipboard();
    ADD_FAILURE() << "no exception";
  } catch (const EBufferTooSmall& e) {
    EXPECT_EQ(e.Message(), "Selected text exceeds buffer size");
  }
}

// A page inside a frame hands its META and BGSOUND tags over in the name of
// that frame's own viewer, which the host finds inside its frame viewer.
TEST_F(FrameViewerTest, TagsOfAFramePageNameTheFramesViewer) {
  struct Host : TViewerHost {
    std::vector<std::pair<TObject*, std::string>> meta, sound;
    bool TakesTagText() const override { return true; }
    void MetaTag(TObject* v, const std::string& t) override { meta.emplace_back(v, t); }
    void BackgroundSoundTag(TObject* v, const std::string& t) override { sound.emplace_back(v, t); }
  } host;
  Write("left.htm", "<meta http-equiv=\"refresh\" content=\"9;url=x.htm\"><p>left");
  Write("right.htm", "<bgsound src=\"right.wav\"><p>right");
  std::string set = Write("tagged.htm", "<frameset cols=\"50%,*\"><frame src=\"left.htm\" name=\"l\">"
                                        "<frame src=\"right.htm\" name=\"r\"></frameset>");
  MakeViewer(host);
  viewer->LoadFromFile(set);
  Settle();
  TDocViewer* left = viewer->ViewerOfFrame("l");
  TDocViewer* right = viewer->ViewerOfFrame("r");
  ASSERT_TRUE(left && right);
  ASSERT_EQ(host.meta.size(), 1u);
  EXPECT_EQ(host.meta[0].first, static_cast<TObject*>(left));
  EXPECT_NE(host.meta[0].second.find("refresh"), std::string::npos);
  ASSERT_EQ(host.sound.size(), 1u);
  EXPECT_EQ(host.sound[0].first, static_cast<TObject*>(right));
  EXPECT_TRUE(viewer->isAncestorOf(right));
  EXPECT_EQ(&left->Host(), &host) << "the frames have their viewer's host";
  MakeViewer(events);
}

// A publication in memory as the viewer program serves one: names are
// resolved against the asking document's own name, and pages and pictures
// are requested by the resolved names.
struct MemoryPublication {
  std::map<std::string, std::string> files;  // resolved name -> bytes
  std::vector<std::string> page_requests, picture_requests;
  // "dir/" of a resolved name.
  static std::string Dir(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
  }
  std::string Resolve(const std::string& src, const std::string& base) const {
    if (files.count(src)) return src;  // resolved before
    std::string dir = Dir(base), rest = src;
    while (rest.rfind("../", 0) == 0) {
      rest.erase(0, 3);
      dir = Dir(dir.empty() ? dir : dir.substr(0, dir.size() - 1));
    }
    return files.count(dir + rest) ? dir + rest : "";
  }
  void Install(TEventHost& host) {
    host.OnResolveName = [this](TObject*, const std::string& src, const std::string& base, bool) {
      return Resolve(src, base);
    };
    host.OnDocumentRequest = [this](TObject*, const std::string& src, THostDocument& d) {
      page_requests.push_back(src);
      if (files.count(src)) d.Stream = std::make_unique<TMemoryStream>(files[src]);
    };
    host.OnImageRequest = [this](TObject*, const std::string& src, TMemoryStream*& stream) {
      picture_requests.push_back(src);
      image_.Clear();
      stream = nullptr;
      if (!files.count(src)) return;
      image_.LoadFromStream(*std::make_unique<TMemoryStream>(files[src]));
      image_.SetPosition(0);
      stream = &image_;
    };
  }
  TMemoryStream image_;
};

// Two frames in two folders each show their own "pic.gif": the left one
// red, the right one blue, however often and in whatever order they are
// shown; the cache keeps the two under their resolved names, and Back and
// Forward ask for the pages by the names they were first found under.
TEST_F(FrameViewerTest, EachDocumentResolvesItsNamesFromItsOwnFolder) {
  MemoryPublication pub;
  pub.files = {
      {"frames.htm", "<frameset cols=\"50%,50%\"><frame src=\"a/left.htm\" name=left>"
                     "<frame src=\"b/right.htm\" name=right></frameset>"},
      {"a/left.htm", "<body bgcolor=white><img src=\"pic.gif\"><p><a href=\"../b/right.htm\">Over</a>"},
      {"b/right.htm", "<body bgcolor=white><img src=\"pic.gif\"><p>Right text"},
      {"a/pic.gif", BmpBytes(16, 16, Qt::red)},
      {"b/pic.gif", BmpBytes(16, 16, Qt::blue)},
  };
  pub.Install(events);
  viewer->ChangeSettings([](TViewerSettings& s) { s.ViewImages = true; });
  viewer->SetHistoryMaxCount(10);
  viewer->LoadFromFile("frames.htm");
  Settle();
  TDocViewer* left = viewer->ViewerOfFrame("left");
  TDocViewer* right = viewer->ViewerOfFrame("right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->DocName(), "a/left.htm");
  EXPECT_EQ(right->DocName(), "b/right.htm");
  EXPECT_EQ(PictureColour(left), clRed);
  EXPECT_EQ(PictureColour(right), clBlue);
  // The frames share their viewer's cache.
  EXPECT_EQ(&left->Images(), viewer->Images().get());
  EXPECT_EQ(&right->Images(), viewer->Images().get());
  EXPECT_GE(viewer->Images()->IndexOf("a/pic.gif"), 0);
  EXPECT_GE(viewer->Images()->IndexOf("b/pic.gif"), 0);
  EXPECT_LT(viewer->Images()->IndexOf("pic.gif"), 0);
  EXPECT_EQ(pub.picture_requests, (std::vector<std::string>{"a/pic.gif", "b/pic.gif"}));

  // The left frame follows its link one folder up and over: its page now
  // shows the blue picture from the cache; Back shows red again.
  ClickText(left, "Over");
  left = viewer->ViewerOfFrame("left");
  ASSERT_TRUE(Shows(left, "Right text"));
  EXPECT_EQ(left->DocName(), "b/right.htm");
  EXPECT_EQ(PictureColour(left), clBlue);
  viewer->HistoryBack();
  Settle();
  left = viewer->ViewerOfFrame("left");
  EXPECT_EQ(left->DocName(), "a/left.htm");
  EXPECT_EQ(PictureColour(left), clRed);
  viewer->HistoryForward();
  Settle();
  EXPECT_EQ(PictureColour(viewer->ViewerOfFrame("left")), clBlue);
  for (const std::string& page : pub.page_requests) EXPECT_EQ(pub.files.count(page), 1u) << page;
  // A page the publication does not hold is not asked for at all.
  EXPECT_THROW(viewer->LoadFromFile("nowhere.htm"), EInOutError);
  EXPECT_EQ(std::count(pub.page_requests.begin(), pub.page_requests.end(), "nowhere.htm"), 0);
}

}  // namespace

namespace {

// The frame viewer prints the active frame's page on its host's print
// target with the margins of its settings, as a viewer of its own does.
TEST_F(FrameViewerTest, PrintGoesToTheActiveFrame) {
  TPoint sheet{816, 1056};
  TImagePrintTarget target(96, 96, sheet, TRect{0, 0, sheet.X, sheet.Y});
  events.Target = &target;
  viewer->LoadFromFile(Write("printed.htm", Page("Printed")));
  viewer->ChangeSettings([](TViewerSettings& s) { s.PrintMarginLeft = s.PrintMarginTop = 2.54; });
  int headers = 0;
  events.OnPrintHeader = [&](TObject*, TCanvas&, int, int, int, bool&) { ++headers; };
  viewer->Print(1, 9999);
  events.Target = nullptr;
  ASSERT_EQ(target.Pages.size(), 1u);
  EXPECT_EQ(target.Title, "Printed");
  EXPECT_EQ(headers, 1);
  // The text starts an inch (96 pixels) in from the sheet's left and top.
  const QImage& page = target.Pages[0];
  int left = page.width(), top = page.height();
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 100) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
  EXPECT_GE(left, 95);
  EXPECT_LT(left, 96 + 24);
  EXPECT_GE(top, 95);
  EXPECT_LT(top, 96 + 40);
}

// The page a load, a link, Back, Forward or a new layout shows has the keys
// when the focus was in the viewer or nowhere: Page Down scrolls it. A
// frameset's active frame keeps them; focus elsewhere in the window stays
// there.
TEST_F(FrameViewerTest, ThePageShownHasTheKeys) {
  QWidget window;
  viewer->setParent(&window);
  viewer->setGeometry(0, 0, 400, 300);
  viewer->show();
  auto* outside = new QLineEdit(&window);
  outside->setGeometry(0, 310, 100, 20);
  window.resize(400, 340);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  viewer->SetHistoryMaxCount(10);
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "<p>line " + std::to_string(i) + "</p>";
  Write("two.htm", Page("Two", lines));
  const std::string one = Write("one.htm", Page("One", "<p><a href=\"two.htm\">Next</a></p>" + lines));
  // Page Down to whatever has the focus; true when the shown page scrolled.
  auto scrolls = [&](const char* step) {
    SCOPED_TRACE(step);
    Settle();
    TDocViewer* v = viewer->CurrentFrameViewer();
    EXPECT_NE(v, nullptr);
    if (!v) return false;
    EXPECT_EQ(QApplication::focusWidget(), v);
    v->SetVScrollBarPosition(0);
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_PageDown);
    return v->VScrollBarPosition() > 0;
  };
  viewer->LoadFromFile(one);
  EXPECT_TRUE(scrolls("opened"));
  ClickText(viewer->CurrentFrameViewer(), "Next");
  EXPECT_TRUE(scrolls("link"));
  viewer->HistoryBack();
  EXPECT_TRUE(scrolls("back"));
  viewer->HistoryForward();
  EXPECT_TRUE(scrolls("forward"));
  viewer->ChangeSettings([](TViewerSettings& s) { s.DefFontSize = 14; });
  viewer->ReformatAll();
  EXPECT_TRUE(scrolls("new font size"));
  // In a frameset the frame the reader chose keeps the keys.
  LoadTwoFrames();
  Settle();
  TDocViewer* main = viewer->ViewerOfFrame("main");
  ASSERT_NE(main, nullptr);
  main->setFocus(Qt::MouseFocusReason);
  viewer->ReformatAll();
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), viewer->ViewerOfFrame("main"));
  viewer->setFocus();  // the container hands the focus on
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), viewer->ViewerOfFrame("main"));
  // Focus elsewhere in the window is left alone.
  outside->setFocus();
  Settle();
  viewer->LoadFromFile(one);
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), outside);
  viewer->setParent(nullptr);  // the fixture deletes it
}

}  // namespace
