// The page commands as a reader meets them: the find dialog's choices, the
// copy of a long selection and the menus' shortcuts.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QTest>

#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/paint_panel.h"
#include "platform/gui/controls/flat_button.h"
#include "engine/document/sel_text.h"
#include "platform/gui/find_dialog.h"
#include "platform/gui/screen.h"
#include "tests/viewer/app/form1_fixture.h"

namespace {

class PageCommandsTest : public Form1Test {
 protected:
  // A page of 40 paragraphs of letters, the last one `extra` characters
  // longer than the others.
  static std::string LongPage(int paragraph, int extra) {
    std::string words;
    while (static_cast<int>(words.size()) < paragraph + extra) words += "abcdefghij";
    std::string html = "<title>Long</title>";
    for (int i = 0; i < 40; ++i)
      html += "<p>" + words.substr(0, static_cast<size_t>(paragraph + (i == 39 ? extra : 0))) + "</p>";
    return html;
  }
  // The window showing a page whose whole text, selected, is exactly
  // length characters.
  std::unique_ptr<TForm1> OpenWithSelection(int length) {
    const int paragraph = length / 40 - 40;  // room for the line ends
    auto f = Open(Publication("a" + std::to_string(length) + ".htz", {"[COPYBTN]", "ON"},
                              {{"\\pub\\index.htm", LongPage(paragraph, 0)}}));
    f->SelectAllItemClick();
    const int extra = length - f->Viewer()->SelLength();
    f->OpenDialog().FileName = Publication("b" + std::to_string(length) + ".htz", {"[COPYBTN]", "ON"},
                                           {{"\\pub\\index.htm", LongPage(paragraph, extra)}});
    f->OpenPublication();
    f->SelectAllItemClick();
    return f;
  }
};

// Find searches down only: the dialog shows neither the whole-word box nor
// the direction, and they cannot be set.
TEST_F(PageCommandsTest, TheFindDialogOffersOnlyWhatTheSearchDoes) {
  auto f = Open(Publication("find.htz", {}, {{"\\pub\\index.htm", "<title>Find</title><p>Some words</p>"}}));
  f->Find1Click();
  const unsigned hidden = frHideWholeWord | frHideUpDown | frDisableWholeWord | frDisableUpDown;
  EXPECT_EQ(dialogs.find_initial.Options, frDown | hidden);
  // The real dialog, as the window shows it.
  SetDialogs(nullptr);
  f->Find1Click();
  TFindDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TFindDialog*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  auto* whole_word = dialog->findChild<QCheckBox*>("WholeWord");
  auto* direction = dialog->findChild<QGroupBox*>("Direction");
  ASSERT_TRUE(whole_word && direction);
  EXPECT_FALSE(whole_word->isVisible());
  EXPECT_FALSE(whole_word->isEnabled());
  EXPECT_FALSE(direction->isVisible());
  EXPECT_FALSE(direction->isEnabled());
  EXPECT_EQ(dialog->Options().Options & (frWholeWord | frDown), unsigned(frDown));
  dialog->close();
  SetDialogs(&dialogs);
}

// Copy below the frame viewer's limit copies at once; from the limit on it
// warns first, and OK copies the text cut short at the clipboard buffer;
// Cancel copies nothing. The program never ends on a long selection.
TEST_F(PageCommandsTest, ALongSelectionIsCopiedCutShortAfterTheWarning) {
  const int limit = TFrameSetViewer::MaxCopyLength;
  const int buffer = ClipBuffer::BufferBytes - 1;
  struct Case {
    int length;
    int answer;
    bool warned;
    int copied;  // -1: nothing
  } cases[] = {
      {limit - 1, mrOk, false, limit - 1},
      {limit, mrCancel, true, -1},
      {limit, mrOk, true, limit},
      {40000, mrOk, true, buffer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto f = OpenWithSelection(c.length);
    ASSERT_EQ(f->Viewer()->SelLength(), c.length);
    SetClipboardText("before");
    dialogs.calls.clear();
    dialogs.message_answers = {c.answer};
    f->CopyItemClick();
    EXPECT_EQ(Calls("message"), c.warned ? std::vector<std::string>{loadLangString(4)} : std::vector<std::string>{});
    const std::string copied = ClipboardText();
    if (c.copied < 0) {
      EXPECT_EQ(copied, "before");
    } else {
      EXPECT_EQ(static_cast<int>(copied.size()), c.copied);
      EXPECT_EQ(copied.substr(0, 10), "abcdefghij");
    }
  }
}

// The shortcuts work whatever the menus showed when they were last open:
// Ctrl+C after a selection made with Edit closed, Ctrl+P after a frame
// became the active one with File closed. Print stays on without an active
// frame, so that the reader learns to choose one.
TEST_F(PageCommandsTest, ShortcutsFollowTheSelectionAndTheActiveFrame) {
  auto press = [](TForm1& f, Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(target, key, Qt::ControlModifier);
  };
  {
    auto f = Open(Publication("copy.htz", {"[COPYBTN]", "ON"},
                              {{"\\pub\\index.htm", "<title>Copy</title><p>Words to copy</p>"}}));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    emit f->Edit2->aboutToShow();  // Edit opened with nothing selected
    EXPECT_FALSE(f->CopyItem->isEnabled());
    f->Viewer()->SelectAll();
    SetClipboardText("before");
    press(*f, Qt::Key_C);
    EXPECT_EQ(ClipboardText(), "Words to copy");
  }
  {
    const char* frameset =
        "<html><title>Frames</title><frameset cols=\"50%,50%\"><frame name=\"left\" src=\"left.htm\">"
        "<frame name=\"main\" src=\"main.htm\"></frameset></html>";
    auto f = Open(Publication("frames.htz", {},
                              {{"\\pub\\index.htm", frameset},
                               {"\\pub\\left.htm", "<html><title>Left side</title><p>Menu</p>"},
                               {"\\pub\\main.htm", "<html><title>Main side</title><p>Body</p>"}}));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // With no active frame File > Print and Ctrl+P ask for a frame.
    emit f->File1->aboutToShow();
    EXPECT_TRUE(f->Print1->isEnabled());
    dialogs.calls.clear();
    f->Print1->trigger();
    press(*f, Qt::Key_P);
    EXPECT_EQ(Calls("message"), (std::vector<std::string>{loadLangString(66), loadLangString(66)}));
    TDocViewer* left = f->Viewer()->ViewerOfFrame("left");
    ASSERT_NE(left, nullptr);
    f->Viewer()->CurrentFrameSet()->ViewerEnter(left);
    dialogs.calls.clear();
    dialogs.message_answers = {mrCancel};
    press(*f, Qt::Key_P);
    EXPECT_EQ(Calls("message"), std::vector<std::string>{PrintQuestion("Left side")});
  }
}

// The reader's keys reach the page as soon as it is shown: right after the
// publication opens, after a page named by the page, after the toolbar's Back and Home and
// after F4 Page Down scrolls the page; the first drag over the text after
// opening selects.
TEST_F(PageCommandsTest, ThePageShownTakesTheReadersKeys) {
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "<p>line " + std::to_string(i) + " of the page</p>";
  auto f = Open(Publication("keys.htz", {"[TOOLBAR]", "ON", "[COPYBTN]", "ON"},
                            {{"\\pub\\index.htm", "<title>One</title><p><a href=\"two.htm\">Next</a></p>" + lines},
                             {"\\pub\\two.htm", "<title>Two</title>" + lines}}));
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  auto page_down_scrolls = [&](const char* step) {
    SCOPED_TRACE(step);
    settle();
    TDocViewer* v = f->Viewer()->CurrentFrameViewer();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, v);
    if (!v || !focus) return false;
    v->SetVScrollBarPosition(0);
    QTest::keyClick(focus, Qt::Key_PageDown);
    return v->VScrollBarPosition() > 0;
  };
  // The first drag selects, without a click to focus the page first.
  settle();
  TDocViewer* page = f->Viewer()->CurrentFrameViewer();
  ASSERT_NE(page, nullptr);
  QWidget* panel = page->PaintPanel();
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(12, 60));
  QTest::mouseMove(panel, QPoint(200, 100));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_GT(page->SelLength(), 0);
  EXPECT_TRUE(page_down_scrolls("opened"));
  f->LoadPage("two.htm");
  EXPECT_TRUE(page_down_scrolls("page named"));
  QTest::mouseClick(f->backbutton, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "One");
  EXPECT_TRUE(page_down_scrolls("toolbar Back"));
  f->LoadPage("two.htm");
  QTest::mouseClick(f->homebutton, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(f->Viewer()->GetDocTitle(), "One");
  EXPECT_TRUE(page_down_scrolls("toolbar Home"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
  EXPECT_EQ(f->Viewer()->Settings().DefFontSize, 13);
  EXPECT_TRUE(page_down_scrolls("F4"));
}

}  // namespace
