// The search window opened from the main window: one at a time, on a
// snapshot of the open publication that follows each publication opened
// after, with the main window locked while the pages are walked.
#include <fstream>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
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
  // One window at a time: the command again keeps the open one.
  f->Findall1Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(f->SearchWindow(), w.data());

  w->tfind->setText("beans");
  bool main_locked = false, reopened = false;
  QTimer::singleShot(0, [&] {
    main_locked = !f->centralWidget()->isEnabled() && !f->menuBar()->isEnabled();
    // Another publication opened meanwhile (by a timer, say): the running
    // search stops quietly before its next page, and the window goes over
    // the new publication from then on.
    f->OpenDialog().FileName = second;
    f->OpenPublication();
    reopened = f->StatusText() == "Two";
  });
  w->findbtnClick();
  EXPECT_TRUE(main_locked);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(w->Viewer->GetDocumentName(), "");
  EXPECT_EQ(f->SearchWindow(), w.data());
  EXPECT_TRUE(f->centralWidget()->isEnabled());
  EXPECT_TRUE(f->menuBar()->isEnabled());
  EXPECT_TRUE(Calls("message").empty());
  w->tfind->setText("x");
  w->findbtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Two");
  w->tfind->setText("beans");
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

// Find in all pages (Ctrl+S) with the search window open brings that
// window to the front with the keyboard, with the words the reader typed
// and the page it found: it was replaced by a new, empty one.
TEST_F(Form1Test, FindInAllPagesBringsTheOpenSearchWindowToTheFront) {
  auto f = Open(Publication("front.htz", {"[SEARCH]", "FULL"},
                            {{"\\pub\\index.htm", "<html><title>One</title><p>Home</p>"},
                             {"\\pub\\b.htm", "<html><title>Beans</title><p>broad beans</p>"}}));
  f->show();
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  w->tfind->setText("beans");
  w->findbtnClick();
  ASSERT_EQ(w->Viewer->GetDocumentName(), "Beans");
  f->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), f.get());
  f->Findall1Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(f->SearchWindow(), w.data());
  EXPECT_EQ(w->tfind->text(), "beans");
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Beans");
  EXPECT_EQ(QApplication::activeWindow(), w.data());
  w->close();
}

// The keyword page reads the main window's keyword list and index where
// the main window keeps them: no window copies them (a list may be tens of
// megabytes), and the window follows another publication opened with that one's.
TEST_F(Form1Test, TheKeywordPageSharesTheMainWindowsKeywordList) {
  std::string first =
      Publication("first.htz", {"[SEARCH]", "BOTH", "[SEARCHMETHOD]", "K"},
                  {{"\\pub\\index.htm", "<html><title>One</title><p>Home</p>"},
                   {"\\pub\\b.htm", "<html><title>Beans</title><p>broad beans</p>"},
                   {"index.ttt", "c:\\pub\\b.htm\tbeans\tbroad"},
                   {"indexPal.ttt", "beans\r\nbroad\r\n"}});
  std::string second =
      Publication("second.htz", {"[SEARCH]", "BOTH", "[SEARCHMETHOD]", "K"},
                  {{"\\pub\\index.htm", "<html><title>Two</title><p>x</p>"},
                   {"\\pub\\p.htm", "<html><title>Peas</title><p>green peas</p>"},
                   {"index.ttt", "c:\\pub\\p.htm\tpeas"},
                   {"indexPal.ttt", "peas\r\n"}});
  auto f = Open(first);
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  ASSERT_TRUE(w->HasKeywordPage());
  const auto* rows = dynamic_cast<const TKeywordListModel*>(w->ListBox1->model());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Order().size(), 2u);
  EXPECT_EQ(rows->Order()[1].data(), f->Session().Contents().Keywords[1].data());

  // The window follows another publication opened, and shares its list.
  f->OpenDialog().FileName = second;
  f->OpenPublication();
  ASSERT_EQ(f->StatusText(), "Two");
  ASSERT_TRUE(w->HasKeywordPage());
  rows = dynamic_cast<const TKeywordListModel*>(w->ListBox1->model());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Order().size(), 1u);
  EXPECT_EQ(rows->Order()[0].data(), f->Session().Contents().Keywords[0].data());
  w->Tkey->setText("pe");
  w->TkeyChange();
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Peas");
  EXPECT_TRUE(Calls("message").empty());
  w->close();
}

// A search window left open while another publication is opened goes over
// the new one: its pages, keyword list, captions and Print button, in the
// same place with the words typed; what it showed of the first is gone.
// An open that fails leaves it on the publication still shown.
TEST_F(Form1Test, AnOpenSearchWindowFollowsThePublicationOpened) {
  std::string first = Publication("first.htz", {"[SEARCH]", "BOTH", "[SEARCHMETHOD]", "K"},
                                  {{"\\pub\\index.htm", "<html><title>One</title><p>Home</p>"},
                                   {"\\pub\\b.htm", "<html><title>Beans</title><p>broad beans</p>"},
                                   {"index.ttt", "c:\\pub\\b.htm\tbeans\r\n"},
                                   {"indexPal.ttt", "beans\r\n"}});
  std::string second =
      Publication("garden.htz", {"[SEARCH]", "FULL", "[LANGUAGE]", "SP", "[PRINTBUT]", "OFF"},
                  {{"\\pub\\index.htm", "<html><title>Garden</title><p>Welcome</p>"},
                   {"\\pub\\tools.htm", "<html><title>Tools</title><p>a spade and a rake</p>"}});
  std::string damaged = books + "/damaged.htz";
  std::ofstream(damaged, std::ios::binary) << "not an archive";
  auto f = Open(first);
  f->Findall1Click();
  QPointer<TFFind> w = f->SearchWindow();
  ASSERT_FALSE(w.isNull());
  ASSERT_TRUE(w->HasKeywordPage());
  ASSERT_EQ(w->ListBox1->model()->rowCount(), 1);
  w->tfind->setText("beans");
  w->findbtnClick();
  ASSERT_EQ(w->Viewer->GetDocumentName(), "Beans");
  ASSERT_TRUE(w->nextbtn->isEnabled());
  w->move(30, 40);
  const QRect placed = w->geometry();

  f->OpenDialog().FileName = second;
  f->OpenPublication();
  ASSERT_EQ(f->Session().ArchiveFileName(), second);
  ASSERT_EQ(f->SearchWindow(), w.data());
  EXPECT_FALSE(w->HasKeywordPage());
  EXPECT_EQ(w->TNot->count(), 1);
  EXPECT_EQ(w->Viewer->GetDocumentName(), "");
  EXPECT_EQ(w->windowTitle().toStdString(), "");
  EXPECT_FALSE(w->nextbtn->isEnabled());
  EXPECT_FALSE(w->PrintBtn->isVisibleTo(w));
  EXPECT_EQ(w->findbtn->text().toStdString(), loadLangString(32));
  EXPECT_EQ(LanguageCode(), "SP");
  EXPECT_EQ(w->tfind->text().toStdString(), "beans");
  EXPECT_EQ(w->geometry(), placed);
  // A word of the first publication is not found; one of the garden is.
  dialogs.calls.clear();
  w->findbtnClick();
  EXPECT_EQ(Calls("message"), std::vector<std::string>{loadLangString(5)});
  w->tfind->setText("spade");
  w->findbtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Tools");

  // A file that is no publication leaves both windows as they were.
  dialogs.calls.clear();
  f->OpenDialog().FileName = damaged;
  f->OpenPublication();
  EXPECT_EQ(Calls("message").size(), 1u);
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Tools");
  w->tfind->setText("rake");
  w->findbtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Tools");

  // Back to the first: its keyword list again, and its pages.
  f->OpenDialog().FileName = first;
  f->OpenPublication();
  ASSERT_TRUE(w->HasKeywordPage());
  EXPECT_EQ(w->TNot->currentWidget(), w->keyword_page_);
  const QModelIndex first_row = w->ListBox1->model()->index(0, 0);
  EXPECT_EQ(first_row.data().toString().toStdString(), "beans");
  w->ListBox1->setCurrentIndex(first_row);
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Beans");
}

}  // namespace
