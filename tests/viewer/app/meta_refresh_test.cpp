// A page that moves on by itself (META refresh) in the main window: armed by
// every page that carries one, the home page of a publication just opened
// too; carried out only as a page load or a move in the history.
#include <QApplication>
#include <QTest>

#include "engine/frames/frame_viewer.h"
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

}  // namespace
