// The search window opened from the main window: one at a time, on a
// snapshot of the open publication, with the main window locked while the
// pages are walked.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "tests/viewer/app/form1_fixture.h"
#include "viewer/search/keyword_list_model.h"
#include "viewer/search/search_window.h"

namespace {

TEST_F(Form1Test, SearchWindowWorksOnASnapshotAndLocksTheMainWindow) {
  std::string first = Publication("first.htz", {"[SEARCH]", "FULL", "[SEARCHMETHOD]", "K"},
                                  {{"\\pub\\index.htm", "<html><title>One</title><p>Home</p>"},
                                   {"\\pub\\a.htm", "<html><title>A</title><p>nothing here</p>"},
                                   {"\\pub\\b.htm", "<html><title>Beans</title><p>broad beans</p>"}});
  std::string second = Publication("second.htz", {}, {{"\\pub\\index.htm", "<html><title>Two</title><p>x</p>"}});
  auto f = Open(first);
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(w->HasKeywordPage());
  // One window at a time: the command again replaces it.
  f->Findall1Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());

  w->tfind->setText("beans");
  bool main_locked = false, reopened = false;
  QTimer::singleShot(0, [&] {
    main_locked = !f->centralWidget()->isEnabled() && !f->menuBar()->isEnabled();
    // Another publication opened meanwhile (by a timer, say) changes
    // nothing for the running search.
    f->OpenDialog().FileName = second;
    f->OpenPublication();
    reopened = f->StatusText() == "Two";
  });
  w->findbtnClick();
  EXPECT_TRUE(main_locked);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Beans");
  EXPECT_TRUE(f->centralWidget()->isEnabled());
  EXPECT_TRUE(f->menuBar()->isEnabled());
  EXPECT_TRUE(Calls("message").empty());
  // Closing the main window while the pages are walked is refused and
  // cancels the walk.
  w->Viewer->Clear();
  bool main_stayed = false;
  QTimer::singleShot(0, [&] { main_stayed = !f->close(); });
  w->findbtnClick();
  EXPECT_TRUE(main_stayed);
  EXPECT_EQ(w->Viewer->GetDocumentName(), "");
  EXPECT_TRUE(Calls("message").empty());
  // Closing the main window now closes the search window too.
  f->show();
  EXPECT_TRUE(f->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// The keyword page reads the main window's keyword list and index where
// the main window keeps them: no window copies them (a list may be tens of
// megabytes), and they stay the window's while another publication opens.
TEST_F(Form1Test, TheKeywordPageSharesTheMainWindowsKeywordList) {
  std::string first =
      Publication("first.htz", {"[SEARCH]", "BOTH", "[SEARCHMETHOD]", "K"},
                  {{"\\pub\\index.htm", "<html><title>One</title><p>Home</p>"},
                   {"\\pub\\b.htm", "<html><title>Beans</title><p>broad beans</p>"},
                   {"index.ttt", "c:\\pub\\b.htm\tbeans\tbroad"},
                   {"indexPal.ttt", "beans\r\nbroad\r\n"}});
  std::string second = Publication("second.htz", {}, {{"\\pub\\index.htm", "<html><title>Two</title><p>x</p>"}});
  auto f = Open(first);
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  ASSERT_TRUE(w->HasKeywordPage());
  const auto* rows = dynamic_cast<const TKeywordListModel*>(w->ListBox1->model());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Order().size(), 2u);
  EXPECT_EQ(rows->Order()[1].data(), f->Contents().Keywords[1].data());

  f->OpenDialog().FileName = second;
  f->OpenPublication();
  ASSERT_EQ(f->StatusText(), "Two");
  w->Tkey->setText("bro");
  w->TkeyChange();
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Beans");
  EXPECT_TRUE(Calls("message").empty());
  w->close();
}

}  // namespace
