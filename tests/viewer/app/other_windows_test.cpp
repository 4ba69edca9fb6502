// The main window's pages and the pages of its other windows (the about
// box, the search window) share nothing: each viewer has its own host and
// its own picture cache.
#include <QApplication>
#include <QFrame>
#include <QPointer>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "tests/support/bmp_bytes.h"
#include "tests/viewer/app/form1_fixture.h"
#include "viewer/search/search_window.h"

namespace {

class OtherWindowsTest : public Form1Test {
 protected:
  // A home page with a picture, a second page, and a wide about page that
  // asks for a refresh: the about box shows it.
  std::unique_ptr<TTestForm1> OpenGarden() {
    return Open(Publication("garden.htz", {"[SEARCH]", "FULL"},
                            {{"\\pub\\index.htm", "<html><title>Home</title><img src=\"pic.bmp\"><p>Home</p>"},
                             {"\\pub\\second.htm", "<html><title>Second</title><p>Second</p>"},
                             {"\\pub\\pic.bmp", BmpBytes(8, 8, Qt::red)},
                             {"\\pub\\about.htm",
                              "<meta http-equiv=\"refresh\" content=\"0;URL=second.htm\">"
                              "<body><pre>" +
                                  std::string(300, 'W') + "</pre>"}}));
  }
};

// The search window switches its own viewer's cache off; the main window's
// keeps its pictures for its next pages: Back shows the home page's
// picture from the cache.
TEST_F(OtherWindowsTest, TheSearchWindowsCacheCountLeavesTheMainWindowsCacheWorking) {
  auto f = OpenGarden();
  ASSERT_EQ(f->StatusText(), "Home");
  std::vector<std::string> requests;
  f->OnImageAsked = [&](const std::string& src) { requests.push_back(src); };
  f->Viewer()->LoadFromFile("second.htm");
  ASSERT_EQ(f->StatusText(), "Second");
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(w->Viewer->ImageCacheCount(), 0);
  EXPECT_EQ(f->Viewer()->Settings().ImageCacheCount, 5);
  w->close();
  f->Viewer()->HistoryBack();
  QApplication::processEvents();
  ASSERT_EQ(f->StatusText(), "Home");
  EXPECT_TRUE(requests.empty()) << "the picture came again from the main window's cache";
}

// Nothing the pages of the about box or the search window do reaches the
// main window: scrolling them leaves its pop-up note alone, and the about
// page's refresh arms nothing.
TEST_F(OtherWindowsTest, TheOtherWindowsPagesNeverReachTheMainWindowsHost) {
  auto f = OpenGarden();
  ASSERT_NE(f->aboutViewer, nullptr);
  EXPECT_FALSE(f->Meta().Tmeta.Enabled()) << "the about page's refresh is not the main window's";
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  struct Case {
    const char* what;
    TDocViewer* viewer;
  } cases[] = {{"the about box", f->aboutViewer}, {"the search window", w->Viewer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(&c.viewer->Host(), static_cast<TViewerHost*>(f.get()));
    f->ShowPopup("A note", 100);
    ASSERT_TRUE(f->popup->isVisibleTo(f.get()));
    c.viewer->ScrollHandler(30);
    EXPECT_TRUE(f->popup->isVisibleTo(f.get()));
  }
  // The main window's own pages do hide it.
  f->Viewer()->CurrentFrameViewer()->ScrollHandler(30);
  EXPECT_FALSE(f->popup->isVisibleTo(f.get()));
  w->close();
}

}  // namespace

namespace {

// Minimising the search window, as window managers that give every title
// bar a minimise button do it (the main window it belongs to goes first),
// is undone: the viewer would be gone with no way back without a task bar.
// Minimising from the main window still takes both.
TEST_F(OtherWindowsTest, TheSearchWindowIsNotMinimisedOnItsOwn) {
  auto f = OpenGarden();
  f->show();
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  auto minimise_both = [&] {
    for (QWidget* window : {static_cast<QWidget*>(f.get()), static_cast<QWidget*>(w.data())})
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
    settle();
  };
  settle();
  w->activateWindow();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), w.data());
  minimise_both();
  EXPECT_FALSE(f->isMinimized());
  EXPECT_FALSE(w->isMinimized());
  EXPECT_TRUE(w->isVisible());
  f->activateWindow();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), f.get());
  minimise_both();
  EXPECT_TRUE(f->isMinimized());
  w->close();
}

}  // namespace
