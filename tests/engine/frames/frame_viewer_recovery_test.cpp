// The frame viewer when things go wrong or come from outside: a page that
// fails while loading into a frame, host handlers that raise, key and focus
// events for the host, the existence check of LoadIntoFrame, how BASE is
// read in the two programs' builds, and a history limit set again.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPointer>

#include "engine/markup/viewer_host.h"
#include "platform/core/paths.h"
#include "tests/engine/frame_viewer_test_util.h"

namespace {

// Records what the viewers report as failed user actions.
struct FailureHost : TEventHost {
  std::vector<std::string> failures;
  void ActionFailed(TObject*, const std::string& message) override { failures.push_back(message); }
};

class FrameRecoveryTest : public FrameViewerTest {
 protected:
  void SetUp() override {
    FrameViewerTest::SetUp();
    MakeViewer(host);
    viewer->SetHistoryMaxCount(10);
    Write("bad.htm", "<title>Bad</title><p>Bad text</p><!-- never closed");
    Write("p0.htm", Page("P0"));
  }
  FailureHost host;  // outlives the viewer, which the base's TearDown frees
};

// A page that fails while loading into a frame leaves the frame showing,
// and recording, what it showed before; a later relayout keeps it so.
TEST_F(FrameRecoveryTest, AFrameWhosePageFailsKeepsItsPage) {
  Write("nav.htm", Page("Nav", "<p><a href=\"bad.htm\" target=\"main\">Broken</a></p>"));
  viewer->LoadFromFile(Write("two.htm", "<frameset cols=*,*><frame src=nav.htm name=nav>"
                                        "<frame src=p0.htm name=main></frameset>"));
  Settle();
  TFrame* main = Set()->FrameByName("main");
  const std::string source = main->Source();
  const int entries = main->HistoryCount();
  // Through a link (the failure goes to the host) and through LoadIntoFrame
  // (the failure is raised).
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    if (way == 0) {
      ClickText(viewer->ViewerOfFrame("nav"), "Broken");
      ASSERT_EQ(host.failures.size(), 1u);
      EXPECT_EQ(host.failures[0], "Open Comment at End of HTML File");
    } else {
      EXPECT_ANY_THROW(viewer->LoadIntoFrame("main", dir.Path() + "/bad.htm"));
    }
    EXPECT_EQ(main->Source(), source);
    EXPECT_EQ(main->HistoryCount(), entries);
    EXPECT_TRUE(Shows(main->Viewer(), "P0 text"));
    EXPECT_FALSE(Shows(main->Viewer(), "Bad text"));
    EXPECT_EQ(ExtractFileName(main->Viewer()->CurrentFile()), "p0.htm");
    EXPECT_FALSE(viewer->IsBusy());
    viewer->ReformatAll();
    EXPECT_TRUE(Shows(main->Viewer(), "P0 text"));
  }
}

// A "_parent" link out of a nested frameset whose page fails: the nested
// set stays the frame's content, whole and visible, with nothing over it.
TEST_F(FrameRecoveryTest, AFailedParentLinkKeepsTheNestedFrameset) {
  Write("links.htm", Page("Links", "<p><a href=\"bad.htm\" target=\"_parent\">Up</a></p>"));
  Write("inner.htm", "<frameset rows=*,*><frame src=links.htm name=links>"
                     "<frame src=p0.htm name=content></frameset>");
  viewer->LoadFromFile(Write("outer.htm", "<frameset cols=*,*><frame src=inner.htm name=holder>"
                                          "<frame src=p0.htm name=side></frameset>"));
  Settle();
  TFrame* holder = Set()->FrameByName("holder");
  QPointer<TSubFrameSet> nested = holder->Nested();
  ASSERT_FALSE(nested.isNull());
  const std::string source = holder->Source();
  ClickText(viewer->ViewerOfFrame("links"), "Up");
  EXPECT_EQ(host.failures.size(), 1u);
  ASSERT_FALSE(nested.isNull());
  EXPECT_EQ(holder->Nested(), nested.data());
  EXPECT_TRUE(nested->isVisible());
  EXPECT_EQ(holder->Viewer(), nullptr);
  EXPECT_EQ(holder->Source(), source);
  EXPECT_EQ(Set()->Viewers().size(), 3u);
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("links"), "Links text"));
  // Nothing was recorded, so Back has nowhere inside the frame to go.
  EXPECT_EQ(holder->HistoryCount(), 1);
}

// Every path that starts in a window-system event ends in the host's
// ActionFailed when a host handler raises; nothing reaches the event loop.
TEST_F(FrameRecoveryTest, RaisingHostHandlersAreReportedNotThrown) {
  Write("a.htm", Page("A"));
  viewer->LoadFromFile(Write("mix.htm", "<frameset cols=*,*><frame src=a.htm name=a>"
                                        "<frame name=empty></frameset>"));
  Settle();
  TFrame* empty = Set()->Frames()[1];
  ASSERT_EQ(empty->Viewer(), nullptr);
  auto raise_std = [](auto&&...) { throw std::runtime_error("host broke"); };
  auto raise_ours = [](auto&&...) { throw EInOutError("host failed", 5); };
  struct Case {
    const char* what;
    std::function<void()> arm;
    std::function<void()> act;
    const char* message;
  } cases[] = {
      {"mouse down on an empty frame", [&] { host.OnMouseDown = raise_std; },
       [&] { QTest::mousePress(empty, Qt::LeftButton, {}, QPoint(40, 40)); }, "host broke"},
      {"mouse up on an empty frame", [&] { host.OnMouseUp = raise_ours; },
       [&] { QTest::mouseRelease(empty, Qt::LeftButton, {}, QPoint(40, 40)); }, "host failed"},
      {"mouse move on an empty frame", [&] { host.OnMouseMove = raise_std; },
       [&] { QTest::mouseMove(empty, QPoint(30, 30)); }, "host broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.failures.clear();
    c.arm();
    EXPECT_NO_THROW(c.act());
    Settle();
    ASSERT_FALSE(host.failures.empty());
    EXPECT_EQ(host.failures[0], c.message);
    host.OnMouseDown = nullptr;
    host.OnMouseUp = nullptr;
    host.OnMouseMove = nullptr;
  }
}

// Key events reach the host from every frame with the frame's viewer as
// Sender; the frame viewer tells when the focus enters and leaves it.
TEST_F(FrameRecoveryTest, KeyAndFocusEventsReachTheHost) {
  QWidget window;
  auto* frames = new TFrameSetViewer(&window, events);
  frames->setGeometry(0, 0, 300, 200);
  auto* outside = new QLineEdit(&window);
  outside->setGeometry(0, 210, 100, 20);
  std::vector<std::string> seen;
  events.OnKeyDown = [&](TObject* s, int& key, TShiftState) {
    if (key == Qt::Key_A) seen.push_back(std::string("down ") + (s == frames ? "viewer" : "frame"));
  };
  events.OnKeyPress = [&](TObject*, char& key) { seen.push_back(std::string("press ") + key); };
  events.OnKeyUp = [&](TObject* s, int& key, TShiftState) {
    if (key == Qt::Key_A) seen.push_back(std::string("up ") + (s == frames ? "viewer" : "frame"));
  };
  events.OnEnter = [&](TObject* s) { seen.push_back(s == frames ? "enter" : "enter?"); };
  events.OnExit = [&](TObject* s) { seen.push_back(s == frames ? "exit" : "exit?"); };
  Write("a.htm", Page("A"));
  frames->LoadFromFile(Write("cols.htm", "<frameset cols=*,*><frame src=a.htm name=l>"
                                         "<frame src=a.htm name=r></frameset>"));
  window.resize(300, 240);
  window.show();
  window.activateWindow();
  (void)QTest::qWaitForWindowActive(&window);
  outside->setFocus();
  Settle();
  seen.clear();
  TDocViewer* left = frames->ViewerOfFrame("l");
  TDocViewer* right = frames->ViewerOfFrame("r");
  left->setFocus(Qt::OtherFocusReason);
  Settle();
  QTest::keyClick(left, Qt::Key_A);
  right->setFocus(Qt::OtherFocusReason);  // still inside: no second enter
  Settle();
  outside->setFocus();
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down frame", "press a", "up frame", "exit"}));
}

// LoadIntoFrame checks that the file exists also when the host delivers
// documents (the viewer program loads its local form handlers' answer files
// that way).
TEST_F(FrameRecoveryTest, LoadIntoFrameReportsAMissingFileWhenTheHostDeliversDocuments) {
  LoadTwoFrames();
  host.OnDocumentRequest = [](TObject*, const std::string& src, THostDocument& d) { d.FileName = src; };
  const std::string missing = dir.Path() + "/none.htm";
  try {
    viewer->LoadIntoFrame("main", missing + "#here");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Can't locate file: " + missing);
  }
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P0 text"));
  viewer->LoadIntoFrame("main", dir.Path() + "/p1.htm");
  EXPECT_TRUE(Shows(viewer->ViewerOfFrame("main"), "P1 text"));
}

// The viewer program's build reads BASE without percent decoding, in link
// names and in FRAME SRC; the authoring program's build decodes it.
TEST_F(FrameRecoveryTest, BaseIsDecodedOnlyInTheAuthoringBuild) {
  const std::string doc = "<base href=\"file:///c|/pub%41/\">"
                          "<frameset cols=*,*><frame src=f.htm name=f><frame src=g.htm></frameset>";
  struct Case {
    bool decode;
    const char* dir;
  } cases[] = {{false, "c:\\pub%41\\"}, {true, "c:\\puba\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decode);
    viewer->DecodeBasePercents = c.decode;
    viewer->LoadFromFile(Write(c.decode ? "b1.htm" : "b0.htm", doc));
    EXPECT_EQ(Set()->FrameByName("f")->Source(), std::string(c.dir) + "f.htm");
    EXPECT_EQ(viewer->ExpandName("x.htm"), std::string(c.dir) + "x.htm");
  }
}

// Setting the history limit to the value it has keeps the history.
TEST_F(FrameRecoveryTest, TheSameHistoryLimitKeepsTheHistory) {
  LoadTwoFrames();
  ClickText(viewer->ViewerOfFrame("nav"), "One");
  viewer->LoadFromFile(Write("solo.htm", Page("Solo")));
  ASSERT_EQ(viewer->History().Count(), 2);
  viewer->SetHistoryMaxCount(10);
  EXPECT_EQ(viewer->History().Count(), 2);
  EXPECT_TRUE(viewer->BackButtonEnabled());
  viewer->SetHistoryMaxCount(5);
  EXPECT_EQ(viewer->History().Count(), 0);
}

}  // namespace
