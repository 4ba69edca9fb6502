// The search window offscreen: which pages exist and which has the focus,
// the keyword page, the full-text search with Next, messages, exclusions,
// Cancel and the lock while the pages are walked, and a compile of the
// sample with keyword search found through its keyword list.
#include "viewer/search/search_window.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "engine/images/engine_startup.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/quit_request.h"
#include "platform/gui/dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/publication/publication_fixture.h"
#include "viewer/languages/lang_strings.h"
#include "publication/publication_reader.h"

void RegisterEngineResources();

namespace {

const std::vector<std::pair<std::string, std::string>> kPages = {
    {"\\pub\\index.htm", "<html><title>Home</title><p>Welcome to the garden</p>"},
    {"\\pub\\a.htm", "<html><title>Orchard</title><p>An apple a day. <i>Another</i> apple.</p>"},
    {"\\pub\\notes.txt", "<html>apple in a text file"},
    {"\\pub\\c.HTM", "<html><title>Capitals</title><p>apple in capitals</p>"},
    {"\\pub\\b.html", "<html><title>Kitchen</title><p>Apple pie</p>"},
    {"\\pub\\d.htm", "<html><title>Broken</title><p>broken <b never closed"},
    {"\\pub\\sub\\e.htm", "<html><title>Excluded</title><p>pear and apple</p>"},
    {"\\pub\\peas.htm", "<html><title>Peas</title><p>Green peas</p>"},
};

// The text of the keyword page's row, and of its selected row ("" when no
// row is selected).
std::string Row(const TFFind& w, int row) {
  return w.ListBox1->model()->index(row, 0).data().toString().toStdString();
}

std::string Selected(const TFFind& w) {
  const QModelIndex current = w.ListBox1->currentIndex();
  return current.isValid() && w.ListBox1->selectionModel()->isSelected(current) ? Row(w, current.row()) : "";
}

class SearchWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEngineResources();
    EngineInit();
  }
  void SetUp() override {
    SetLanguageCode("EN");
    archive = dir.Path() + "/book.htz";
    WritePublication(archive, kPages);
  }
  TSearchSource Source(const std::string& search = "BOTH", const std::string& method = "K") {
    TSearchSource s;
    s.Archive = archive;
    for (const auto& [name, bytes] : kPages) s.Members.push_back(name);
    s.BaseDir = "\\pub\\";
    s.Index = std::make_shared<const std::string>("c:\\pub\\peas.htm\tpeas\tvegetables\r\nc:\\pub\\a.htm\tpea\tFruit");
    s.Keywords = {"peas", "vegetables", "pea", "Fruit"};
    s.Search = search;
    s.SearchMethod = method;
    s.PrintBut = true;
    s.Exclusions = {"SUB\\E.htm"};
    s.SetMainWindowEnabled = [this](bool on) { main_enabled.push_back(on); };
    return s;
  }
  TFFind* Window(const TSearchSource& s) { return new TFFind(s, QRect(0, 0, 800, 600), nullptr); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : dialogs.calls)
      if (c.kind == "message") out.push_back(c.text);
    return out;
  }
  TestTempDir dir{"fvsearch"};
  std::string archive;
  TScriptedDialogs dialogs;
  std::vector<bool> main_enabled;
};

TEST_F(SearchWindowTest, PagesAndFocusFollowTheSettings) {
  struct Case {
    const char* search;
    const char* method;
    bool keyword_page;
    bool keyword_first;  // shown first and focused (Tkey), else tfind
  };
  const Case cases[] = {
      {"FULL", "K", false, false}, {"FULL", "T", false, false}, {"BOTH", "K", true, true},
      {"BOTH", "T", true, false},  {"KEYWORD", "K", true, true}, {"KEYWORD", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search) + "/" + c.method);
    QPointer<TFFind> w = Window(Source(c.search, c.method));
    w->show();
    EXPECT_EQ(w->HasKeywordPage(), c.keyword_page);
    EXPECT_EQ(w->TNot->count(), c.keyword_page ? 2 : 1);
    EXPECT_EQ(w->findChild<QListView*>("ListBox1") != nullptr, c.keyword_page);
    EXPECT_EQ(w->TNot->currentWidget() == w->keyword_page_, c.keyword_first);
    QWidget* focus = w->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), c.keyword_first ? "Tkey" : "tfind");
    // The texts of the language table.
    EXPECT_EQ(w->TNot->tabText(w->TNot->indexOf(w->fulltext_page_)).toStdString(), loadLangString(32));
    if (c.keyword_page) {
      EXPECT_EQ(w->TNot->tabText(0).toStdString(), loadLangString(73));
    }
    EXPECT_EQ(w->nextbtn->text().toStdString(), loadLangString(48));
    EXPECT_EQ(w->CCase->text().toStdString(), loadLangString(78));
    EXPECT_FALSE(w->nextbtn->isEnabled());
    EXPECT_FALSE(w->PrintBtn->isEnabled());
    EXPECT_FALSE(w->Cimages->isVisibleTo(w));
    w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
  }
}

TEST_F(SearchWindowTest, KeywordPageSelectsByPrefixAndDisplaysTheKeywordsOwnPage) {
  std::unique_ptr<TFFind> w(Window(Source()));
  w->show();
  // Sorted without regard to case.
  std::vector<std::string> listed;
  for (int i = 0; i < w->ListBox1->model()->rowCount(); ++i) listed.push_back(Row(*w, i));
  EXPECT_EQ(listed, (std::vector<std::string>{"Fruit", "pea", "peas", "vegetables"}));
  struct Typed {
    const char* text;
    const char* selected;  // "" none
  };
  for (const Typed& t : std::vector<Typed>{{" PE", "pea"}, {"peas", "peas"}, {"x", ""}, {"f", "Fruit"}}) {
    w->Tkey->setText(t.text);
    w->TkeyChange();
    EXPECT_EQ(Selected(*w), t.selected) << t.text;
    EXPECT_EQ(w->displayBtn->isEnabled(), !std::string(t.selected).empty()) << t.text;
  }
  // "pea" is its own record, not the "peas" one before it.
  w->Tkey->setText("pea");
  w->TkeyChange();
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Orchard");
  // The caption the page set goes when the full-text page comes forward.
  EXPECT_EQ(w->windowTitle().toStdString(), "");
  EXPECT_EQ(w->tfind->text().toStdString(), "pea");
  EXPECT_EQ(w->TNot->currentWidget(), w->fulltext_page_);
  // A click takes the entry into the key box.
  w->TNot->setCurrentWidget(w->keyword_page_);
  w->ListBox1->setCurrentIndex(w->ListBox1->model()->index(2, 0));
  EXPECT_EQ(w->Tkey->text().toStdString(), "peas");
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Peas");
  // A keyword no record holds does nothing.
  w->TNot->setCurrentWidget(w->keyword_page_);
  w->ListBox1->setCurrentIndex(w->ListBox1->model()->index(0, 0));  // "Fruit" is in a record: shown
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Orchard");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SearchWindowTest, FindAndNextWalkThePagesInOrder) {
  std::unique_ptr<TFFind> w(Window(Source("FULL")));
  w->show();
  w->tfind->setText("apple");
  w->findbtnClick();
  // a.htm: the words are selected.
  EXPECT_EQ(w->windowTitle().toStdString(), "Orchard");
  EXPECT_EQ(w->Viewer->SelLength(), 5);
  EXPECT_TRUE(w->nextbtn->isEnabled());
  EXPECT_TRUE(w->PrintBtn->isEnabled());
  EXPECT_EQ(w->NextDocument(), 2);
  const int first = w->Viewer->SelStart();
  // Next: the second "apple" of the same page first.
  w->nextbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Orchard");
  EXPECT_GT(w->Viewer->SelStart(), first);
  // Then the next page: notes.txt is not read; c.HTM (a page in any case)
  // and b.html are.
  w->nextbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Capitals");
  EXPECT_EQ(w->NextDocument(), 4);
  w->nextbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Kitchen");
  EXPECT_EQ(w->NextDocument(), 5);
  EXPECT_TRUE(Messages().empty());
  // Then d.htm tells its unclosed tag, e.htm is excluded, peas has none.
  w->nextbtnClick();
  EXPECT_EQ(Messages(), (std::vector<std::string>{loadLangString(64) + "\\pub\\d.htm" + loadLangString(102),
                                                  loadLangString(3)}));
  EXPECT_EQ(w->windowTitle().toStdString(), "Kitchen");
}

TEST_F(SearchWindowTest, MatchCaseAndNotFound) {
  std::unique_ptr<TFFind> w(Window(Source("FULL")));
  w->tfind->setText("Apple");
  w->CCase->setChecked(true);
  w->findbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Kitchen");
  // Only the excluded page holds "pear": not found.
  dialogs.calls.clear();
  w->tfind->setText("pear");
  w->CCase->setChecked(false);
  w->findbtnClick();
  EXPECT_EQ(Messages(), (std::vector<std::string>{loadLangString(64) + "\\pub\\d.htm" + loadLangString(102),
                                                  loadLangString(5)}));
  EXPECT_FALSE(w->nextbtn->isEnabled());
  EXPECT_TRUE(w->PrintBtn->isEnabled());
  // Empty words: nothing at all.
  dialogs.calls.clear();
  w->tfind->clear();
  w->findbtnClick();
  EXPECT_TRUE(dialogs.calls.empty());
}

// Find lands on the pages that show the words, and the viewer selects them
// there: a style sheet or a script is no text, and a UTF-8 page is searched
// by its characters, as it shows them.
TEST_F(SearchWindowTest, FindSeesTheTextThePagesShow) {
  const std::string shown = dir.Path() + "/shown.htz";
  WritePublication(shown,
                   {{"\\pub\\style.htm", "<html><head><title>Style</title><style>p { font-family: serif }</style>"
                                         "</head><body><p>plain</p>"},
                    {"\\pub\\script.htm", "<html><title>Script</title><script>var font = 1;</script><p>plain</p>"},
                    {"\\pub\\fonts.htm", "<html><title>Fonts</title><p>The font of this page</p>"},
                    {"\\pub\\names.htm", "<html><head><meta charset=\"utf-8\"><title>Names</title></head>"
                                         "<body><p>\xC3\x9E\xC3\xB3r\xC3\xB0" "arson and Zo\xC3\xAB.</p>"},
                    {"\\pub\\marked.htm", "\xEF\xBB\xBF<html><title>Marked</title><p>Zo\xC3\xAB again</p>"}});
  TSearchSource s = Source("FULL");
  s.Archive = shown;
  s.Members = {"\\pub\\style.htm", "\\pub\\script.htm", "\\pub\\fonts.htm", "\\pub\\names.htm", "\\pub\\marked.htm"};
  s.Exclusions.clear();
  std::unique_ptr<TFFind> w(Window(s));
  struct Step {
    const char* words;  // "" for Next
    const char* title;
    int selected;  // characters selected
    std::vector<std::string> messages;
  };
  const Step steps[] = {
      {"font", "Fonts", 4, {}},
      {"", "Fonts", 4, {loadLangString(3)}},  // Next: no other page shows it
      {"zo\xEB", "Names", 3, {}},
      {"", "Marked", 3, {}},
      {"\xDE\xF3r\xF0" "arson", "Names", 9, {}},
  };
  for (const Step& step : steps) {
    dialogs.calls.clear();
    if (*step.words) {
      w->tfind->setText(QString::fromLatin1(step.words));
      w->findbtnClick();
    } else {
      w->nextbtnClick();
    }
    EXPECT_EQ(w->windowTitle().toStdString(), step.title) << step.words;
    EXPECT_EQ(w->Viewer->SelLength(), step.selected) << step.words;
    EXPECT_EQ(Messages(), step.messages) << step.words;
  }
}

TEST_F(SearchWindowTest, OnlyCancelStaysLiveWhileThePagesAreWalked) {
  QPointer<TFFind> w = Window(Source("FULL"));
  w->show();
  w->tfind->setText("pear");
  struct Seen {
    bool ran = false, tabs_enabled = true, cancel_enabled = false, cancel_visible = false, searching = false;
  } seen;
  QTimer::singleShot(0, [&] {
    seen.ran = true;
    seen.tabs_enabled = w->TNot->isEnabled() && w->findbtn->isEnabled();
    seen.cancel_enabled = w->CancelBtn->isEnabled();
    seen.cancel_visible = w->mensaje->isVisible();
    seen.searching = w->Searching();
    // Closing the window meanwhile cancels; the window stays until the walk ends.
    w->close();
  });
  w->findbtnClick();
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.tabs_enabled);
  EXPECT_TRUE(seen.cancel_enabled);
  EXPECT_TRUE(seen.cancel_visible);
  EXPECT_TRUE(seen.searching);
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(main_enabled, (std::vector<bool>{false, true}));
  // Cancelled quietly: no message, nothing shown, the window live again.
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(w->mensaje->isVisible());
  EXPECT_TRUE(w->TNot->isEnabled());
  EXPECT_FALSE(w->PrintBtn->isEnabled());
  EXPECT_EQ(w->windowTitle().toStdString(), "");
  // The Cancel button itself.
  QTimer::singleShot(0, [&] { w->CancelBtn->click(); });
  w->findbtnClick();
  EXPECT_TRUE(Messages().empty());
  // A search that runs to its end is not cancelled by an old click.
  w->tfind->setText("peas");
  w->findbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Peas");
  delete w.data();
}

// Over the main window, smaller by 100 and 150, where the screen holds
// that; never past the screen's available area, whatever the main window's
// size; Escape closes it.
TEST_F(SearchWindowTest, TheWindowLiesWithinTheScreenAndEscapeCloses) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QRect owner;
    bool as_wanted;  // placed over the main window, smaller by 100 and 150
  } cases[] = {
      {"a main window of the screen's size", QRect(area.x(), area.y(), area.width(), area.height() - 40), true},
      {"a main window larger than the screen", QRect(area.x(), area.y(), 2560, 1440), false},
      {"a small main window near the screen's corner", QRect(area.right() - 330, area.bottom() - 250, 320, 240),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<TFFind> w = new TFFind(Source("FULL"), c.owner, nullptr);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    if (c.as_wanted) {
      EXPECT_EQ(w->geometry(), QRect(c.owner.x() + 50, c.owner.y() + 100, c.owner.width() - 100, c.owner.height() - 150));
    }
    QTest::keyClick(w->tfind, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
  }
}

// The window belongs to the main window as a dialog does (window managers
// keep such a window above the one it belongs to: a click on the page
// never buries it), and it comes with the keyboard.
TEST_F(SearchWindowTest, BelongsToTheMainWindowAndTakesTheKeyboard) {
  QWidget main;
  main.setGeometry(0, 0, 800, 600);
  main.show();
  main.activateWindow();
  QApplication::processEvents();
  QPointer<TFFind> w = new TFFind(Source("FULL"), main.geometry(), &main);
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->windowType(), Qt::Dialog);
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->transientParent(), main.windowHandle());
  EXPECT_EQ(QApplication::activeWindow(), w.data());
  EXPECT_EQ(QApplication::focusWidget(), w->tfind);
  delete w.data();
}

// Where the reader put the window stays when it follows another
// publication, while any part of it is on the screen; a window wholly off
// the screen comes back onto it.
TEST_F(SearchWindowTest, FollowingKeepsTheWindowWhereTheReaderPutIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QPoint at;
    bool stays;
  } cases[] = {
      {"partly past the right edge", QPoint(area.right() - 120, area.y() + 40), true},
      {"partly past the bottom edge", QPoint(area.x() + 30, area.bottom() - 60), true},
      {"wholly past the right edge", QPoint(area.right() + 400, area.y() + 40), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<TFFind> w = Window(Source("FULL"));
    w->show();
    QApplication::processEvents();
    w->move(c.at);
    QApplication::processEvents();
    const QRect placed = w->geometry();
    w->Follow(Source());
    QApplication::processEvents();
    if (c.stays)
      EXPECT_EQ(w->geometry().topLeft(), placed.topLeft());
    else
      EXPECT_TRUE(area.contains(w->frameGeometry()));
    delete w.data();
  }
}

// A publication the window cannot read to follow is told, and the window
// closes rather than go on searching the one before.
TEST_F(SearchWindowTest, FollowingAnUnreadablePublicationClosesTheWindow) {
  QPointer<TFFind> w = Window(Source());
  w->show();
  TSearchSource other = Source("FULL");
  other.Archive = dir.Path() + "/missing.htz";
  w->Follow(other);
  EXPECT_EQ(Messages().size(), 1u);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// The program asked to end (a signal) while the pages are walked: the walk
// stops as Cancel stops it, quietly, with or without the cancel panel.
TEST_F(SearchWindowTest, AQuitRequestStopsTheWalkQuietly) {
  struct Forget {
    ~Forget() { ClearQuitRequest(); }
  } forget;
  std::unique_ptr<TFFind> w(Window(Source("FULL")));
  w->show();
  w->tfind->setText("pear");  // only in an excluded page: the walk would go to the end
  QTimer::singleShot(0, [] { RequestQuit(); });
  w->findbtnClick();
  EXPECT_TRUE(Messages().empty()) << "neither the unclosed page nor \"not found\" is told";
  EXPECT_FALSE(w->Searching());
  // Next walks without the cancel panel.
  w->tfind->setText("apple");
  w->nextbtnClick();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(w->windowTitle().toStdString(), "");
}

// Next walks with the cancel panel as Find does: a Cancel stops it before
// the next page is read, quietly.
TEST_F(SearchWindowTest, NextCanBeCancelled) {
  std::unique_ptr<TFFind> w(Window(Source("FULL")));
  w->show();
  w->tfind->setText("peas");
  w->findbtnClick();
  ASSERT_EQ(w->windowTitle().toStdString(), "Peas");
  w->tfind->setText("apple");
  w->findbtnClick();
  ASSERT_EQ(w->windowTitle().toStdString(), "Orchard");
  w->nextbtnClick();  // the second apple of the page
  dialogs.calls.clear();
  bool panel_shown = false;
  QTimer::singleShot(0, [&] {
    panel_shown = w->mensaje->isVisible();
    w->CancelBtn->click();
  });
  w->nextbtnClick();
  EXPECT_TRUE(panel_shown);
  EXPECT_EQ(w->windowTitle().toStdString(), "Orchard") << "the walk stopped before b.html";
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(w->Searching());
  // Cancel stays live however many pages the walk passes over: a list of
  // excluded pages before the only page that holds the words.
  TSearchSource s = Source("FULL");
  s.Members.clear();
  s.Exclusions.clear();
  for (int i = 0; i < 2000; ++i) {
    s.Members.push_back("\\pub\\gone" + std::to_string(i) + ".htm");
    s.Exclusions.push_back("gone" + std::to_string(i) + ".htm");
  }
  s.Members.push_back("\\pub\\peas.htm");
  std::unique_ptr<TFFind> excluded(Window(s));
  excluded->tfind->setText("peas");
  QTimer::singleShot(0, [&] { excluded->CancelBtn->click(); });
  excluded->findbtnClick();
  EXPECT_EQ(excluded->windowTitle().toStdString(), "") << "cancelled before the page was read";
  EXPECT_TRUE(Messages().empty());
}

// A member listed in several spellings of case is one page: Next never
// shows it again, and a page whose tag is never closed is told once. The
// damaged pages of a walk share one notice.
TEST_F(SearchWindowTest, EachMemberOnceAndOneNoticeForDamagedPages) {
  const std::string spelled = dir.Path() + "/spelled.htz";
  WritePublication(spelled, {{"\\pub\\a.htm", "<html><title>Orchard</title><p>apple</p>"},
                             {"\\pub\\x.htm", "<html><p>broken <b"},
                             {"\\pub\\y.htm", "<html><p>broken too <i"},
                             {"\\pub\\k.htm", "<html><title>Kitchen</title><p>apple pie</p>"}});
  TSearchSource s = Source("FULL");
  s.Archive = spelled;
  s.Members = {"\\pub\\a.htm", "\\PUB\\A.htm", "\\pub\\x.htm", "\\pub\\X.htm",
               "\\Pub\\x.htm", "\\pub\\y.htm", "\\pub\\k.htm", "\\pub\\K.htm"};
  s.Exclusions.clear();
  std::unique_ptr<TFFind> w(Window(s));
  w->tfind->setText("apple");
  w->findbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Orchard");
  w->nextbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Kitchen");
  EXPECT_EQ(Messages(), (std::vector<std::string>{loadLangString(64) + "\\pub\\x.htm, \\pub\\y.htm" +
                                                  loadLangString(102)}));
  dialogs.calls.clear();
  w->nextbtnClick();
  EXPECT_EQ(w->windowTitle().toStdString(), "Kitchen");
  EXPECT_EQ(Messages(), (std::vector<std::string>{loadLangString(3)}));
}

// The found page's pictures come from the window's own archive, from the
// page's folder first.
TEST_F(SearchWindowTest, PicturesOfTheFoundPageComeFromItsFolder) {
  const std::string with_pictures = dir.Path() + "/pictures.htz";
  WritePublication(with_pictures, {{"\\pub\\index.htm", "<html><p>home <img src=\"pic.bmp\"></p>"},
                                   {"\\pub\\pic.bmp", "BM top"},
                                   {"\\pub\\sub\\page.htm", "<html><p>deep <img src=\"pic.bmp\"></p>"},
                                   {"\\pub\\sub\\pic.bmp", "BM sub"}});
  TSearchSource s = Source("FULL");
  s.Archive = with_pictures;
  s.Members = {"\\pub\\index.htm", "\\pub\\pic.bmp", "\\pub\\sub\\page.htm", "\\pub\\sub\\pic.bmp"};
  s.Exclusions.clear();
  int asked_main = 0;
  s.ImageRequest = [&](TObject*, const std::string&, TMemoryStream*&) { ++asked_main; };
  std::unique_ptr<TFFind> w(Window(s));
  auto picture = [&](const std::string& src) {
    TMemoryStream* stream = nullptr;
    w->ViewerImageRequest(nullptr, src, stream);
    return stream ? stream->ToString() : std::string("none");
  };
  w->tfind->setText("deep");
  w->findbtnClick();
  EXPECT_EQ(picture("pic.bmp"), "BM sub");
  EXPECT_EQ(picture("../pic.bmp"), "BM top");
  w->tfind->setText("home");
  w->findbtnClick();
  EXPECT_EQ(picture("pic.bmp"), "BM top");
  // Not a member: the main window is asked (an external picture folder).
  asked_main = 0;
  EXPECT_EQ(picture("other.bmp"), "none");
  EXPECT_EQ(asked_main, 1);
}

// The sample compiled with keyword search: its keyword list is offered and
// a keyword shows its page.
TEST_F(SearchWindowTest, SampleCompiledWithKeywordSearch) {
  const std::string project = dir.Path() + "/garden.pub", target = dir.Path() + "/garden.htz";
  std::string cmd = std::string("'") + FV_PUBTOOL + "' new '" + FV_SOURCE_DIR + "/samples/garden/index.htm' '" +
                    project + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string text;
  {
    std::ifstream in(project, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = text.find("[SEARCH]\r\nFULL\r\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 16, "[SEARCH]\r\nBOTH\r\n");
  std::ofstream(project, std::ios::binary) << text;
  cmd = std::string("'") + FV_PUBTOOL + "' compile '" + project + "' '" + target + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  TUntrustedPublication pub;
  pub.Open(target);
  TPublicationContents contents = pub.ReadContents();
  ASSERT_EQ(contents.Options.Search, "BOTH");
  TSearchSource s;
  s.Archive = target;
  s.Members = pub.Lookup.Members();
  s.BaseDir = pub.Lookup.BaseDir;
  s.Index = std::make_shared<const std::string>(contents.Index);
  s.Keywords = contents.Keywords;
  s.Search = contents.Options.Search;
  s.SearchMethod = "K";
  std::unique_ptr<TFFind> w(Window(s));
  ASSERT_TRUE(w->HasKeywordPage());
  w->Tkey->setText("spa");
  w->TkeyChange();
  ASSERT_TRUE(w->displayBtn->isEnabled());
  EXPECT_EQ(Selected(*w), "spade");
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "The spade");
  // "tools" is found in the first record that has it as a keyword (the
  // winter page), not in a record whose path holds \tools\.
  w->TNot->setCurrentWidget(w->keyword_page_);
  w->Tkey->setText("tools");
  w->TkeyChange();
  w->displayBtnClick();
  EXPECT_EQ(w->Viewer->GetDocumentName(), "Winter");
  // And the full text of the pages is searched too.
  w->tfind->setText("compost");
  w->findbtnClick();
  EXPECT_TRUE(w->nextbtn->isEnabled());
  EXPECT_EQ(w->Viewer->SelLength(), 7);
}

}  // namespace
