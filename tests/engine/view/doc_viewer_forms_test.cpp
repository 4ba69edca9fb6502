// Form controls in a live viewer: real widgets on the paint panel, placed
// where the paragraph draws them, moved and hidden as the view scrolls, in
// the document's tab order; an image input submits the point clicked.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "tests/engine/doc_viewer_test_util.h"
#include "engine/forms/form_controls.h"
#include "engine/forms/html_form.h"

namespace {

class FormViewerTest : public DocViewerTest {
 protected:
  std::vector<TFormControlObj*> Controls() {
    std::vector<TFormControlObj*> out;
    for (TFormControlBase* c : viewer->Document().FormControlList)
      out.push_back(static_cast<TFormControlObj*>(c));
    return out;
  }
  void Paint() {
    (void)Shot();
    QApplication::processEvents();
  }
  // Clicks a submit button; the viewer hands the submission over from
  // the event loop.
  void Submit(TFormControlObj* button) {
    static_cast<QAbstractButton*>(button->GetControl())->click();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST_F(FormViewerTest, ControlsAreShownWhereDrawnAndFollowScrolling) {
  viewer->LoadFromFile(Write("f.htm", Paragraphs(0) +
                                          "<form>Name: <input name=a size=5> <input type=checkbox name=b>"
                                          " <select name=c><option>x</select></form>" +
                                          Paragraphs(60)));
  Paint();
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 3u);
  std::vector<QPoint> places;
  for (TFormControlObj* c : controls) {
    QWidget* w = c->GetControl();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), Panel());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Panel()->rect().contains(w->geometry().topLeft())) << w->objectName().toStdString();
    places.push_back(w->pos());
  }
  // Left to right on one line, after the text before them.
  EXPECT_GT(places[0].x(), 20);
  EXPECT_GT(places[1].x(), places[0].x());
  EXPECT_GT(places[2].x(), places[1].x());

  // A small scroll moves them with the page.
  viewer->SetVScrollBarPosition(10);
  Paint();
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i]->GetControl()->pos(), places[i] - QPoint(0, 10));
    EXPECT_TRUE(controls[i]->GetControl()->isVisible());
  }
  // Scrolled out of view they are hidden; back again they are shown.
  viewer->SetVScrollBarPosition(600);
  Paint();
  for (TFormControlObj* c : controls) EXPECT_FALSE(c->GetControl()->isVisible());
  viewer->SetVScrollBarPosition(0);
  Paint();
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(controls[i]->GetControl()->isVisible());
    EXPECT_EQ(controls[i]->GetControl()->pos(), places[i]);
  }
}

TEST_F(FormViewerTest, TabOrderFollowsTheDocument) {
  viewer->LoadFromFile(Write("t.htm", "<form><textarea name=t></textarea><p><input name=a>"
                                      "<input type=checkbox name=b><select name=c><option>x"
                                      "</select><input type=submit></form>"));
  Paint();
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 5u);
  // The focus chain from the panel meets the controls in document order.
  std::vector<QWidget*> order;
  QWidget* w = Panel();
  for (int steps = 0; steps < 200 && order.size() < controls.size(); ++steps) {
    w = w->nextInFocusChain();
    for (TFormControlObj* c : controls)
      if (c->GetControl() == w) order.push_back(w);
  }
  ASSERT_EQ(order.size(), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(order[i], controls[i]->GetControl()) << i;
}

// Tab and Shift+Tab leave a text area for the form's next and previous
// fields as they leave every other field; no tab goes into the text.
TEST_F(FormViewerTest, TabMovesOutOfATextArea) {
  std::vector<std::string> submitted;
  events.OnFormSubmit = [&](TObject*, const std::string&, const std::string&, TStringList& r) {
    for (int i = 0; i < r.Count(); ++i) submitted.push_back(r[i]);
  };
  viewer->LoadFromFile(Write("ta.htm", Paragraphs(0) +
                                           "<form><input name=a><textarea name=t>x</textarea>"
                                           "<input name=b><input type=submit></form>"));
  Paint();
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 4u);
  QWidget* a = controls[0]->GetControl();
  auto* memo = static_cast<QPlainTextEdit*>(controls[1]->GetControl());
  QWidget* b = controls[2]->GetControl();
  auto focused = [] { return QApplication::focusWidget(); };
  a->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(focused(), a);
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(focused(), memo);
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(focused(), b);
  QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), memo);
  QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), a);
  EXPECT_EQ(memo->toPlainText().toStdString(), "x");
  Submit(controls[3]);
  EXPECT_EQ(submitted, (std::vector<std::string>{"a=", "t=x", "b="}));
}

// A text field shows the start of a value longer than itself, and
// MAXLENGTH limits what the reader types, never the page's value.
TEST_F(FormViewerTest, TextFieldsShowTheirValueFromItsStartAndKeepItWhole) {
  std::vector<std::string> submitted;
  events.OnFormSubmit = [&](TObject*, const std::string&, const std::string&, TStringList& r) {
    submitted.clear();
    for (int i = 0; i < r.Count(); ++i) submitted.push_back(r[i]);
  };
  viewer->LoadFromFile(Write("e.htm", Paragraphs(0) +
                                          "<form><input name=s size=5 value=abcdefghij>"
                                          "<input name=m maxlength=3 value=abcdef>"
                                          "<input name=t maxlength=3><input type=submit></form>"));
  Paint();
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 4u);
  auto* start = static_cast<QLineEdit*>(controls[0]->GetControl());
  auto* longer = static_cast<QLineEdit*>(controls[1]->GetControl());
  auto* typed = static_cast<QLineEdit*>(controls[2]->GetControl());
  auto submit = [&] { Submit(controls[3]); };
  // The field shows "abcde": its first letters are drawn at its left.
  EXPECT_EQ(start->cursorPosition(), 0);
  EXPECT_LT(start->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), start->width() / 2);
  EXPECT_EQ(longer->text().toStdString(), "abcdef");
  submit();
  EXPECT_EQ(submitted, (std::vector<std::string>{"s=abcdefghij", "m=abcdef", "t="}));
  // Typing: the long value takes no more letters, shortened it takes none
  // either while it is at or past MAXLENGTH; an empty field takes three.
  longer->setFocus(Qt::OtherFocusReason);
  longer->end(false);
  QTest::keyClicks(longer, "x");
  EXPECT_EQ(longer->text().toStdString(), "abcdef");
  QTest::keyClick(longer, Qt::Key_Backspace);
  QTest::keyClicks(longer, "yz");
  EXPECT_EQ(longer->text().toStdString(), "abcde");
  QTest::keyClicks(typed, "12345");
  EXPECT_EQ(typed->text().toStdString(), "123");
  submit();
  EXPECT_EQ(submitted, (std::vector<std::string>{"s=abcdefghij", "m=abcde", "t=123"}));
  // A reset brings the page's values back whole, from their start.
  start->end(false);
  controls[0]->MyForm->ResetControls();
  EXPECT_EQ(start->cursorPosition(), 0);
  EXPECT_EQ(longer->text().toStdString(), "abcdef");
}

TEST_F(FormViewerTest, ClickOnAnImageInputSubmitsThePoint) {
  std::vector<std::string> submitted;
  std::string method;
  events.OnFormSubmit = [&](TObject*, const std::string&, const std::string& m, TStringList& r) {
    method = m;
    for (int i = 0; i < r.Count(); ++i) submitted.push_back(r[i]);
  };
  viewer->LoadFromFile(Write("i.htm", Paragraphs(0) +
                                          "<form method=post><input type=hidden name=h value=1>"
                                          "<input type=image name=pos src=none.gif width=40 height=30>"
                                          "</form>"));
  Paint();
  int pos = -1;
  for (int i = 0; pos < 0 && i < 10; ++i) {
    char ch = 0;
    TObject* obj = nullptr;
    if (viewer->Document().GetChAtPos(i, ch, obj) && ch == '\4') pos = i;
  }
  ASSERT_GE(pos, 0);
  QPoint p;
  ASSERT_TRUE(PointOfPosition(pos, p));
  QPoint at(p.x() + 12, p.y() - 8 + 20);
  QTest::mouseClick(Panel(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  ASSERT_EQ(submitted.size(), 3u);
  EXPECT_EQ(method, "post");
  EXPECT_EQ(submitted[0], "h=1");
  EXPECT_EQ(submitted[1].substr(0, 6), "pos.x=");
  EXPECT_EQ(submitted[2].substr(0, 6), "pos.y=");
}

}  // namespace
