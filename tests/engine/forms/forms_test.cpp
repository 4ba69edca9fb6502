// HTML forms: what the builder makes of FORM, INPUT, SELECT and TEXTAREA,
// and the exact name=value lines each form submits after a user's actions.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "engine/forms/form_controls.h"
#include "engine/forms/html_form.h"
#include "engine/html/html_builder.h"
#include "tests/engine/html_test_util.h"

namespace {

// Holds what the last submission passed to the hook. Lines joins its name=value entries with '|',
// and count keeps rising over all submissions.
struct Submission {
  std::string action, method, lines;
  int count = 0;
};

// A parsed document whose submissions are recorded.
struct FormDoc : ParsedDoc {
  Submission last;
  explicit FormDoc(const std::string& html) {
    // The hook rewrites action, method and lines on each call, so only the latest submission is
    // kept, while count tells how many submissions happened.
    list->SubmitForm = [this](TObject*, const std::string& action, const std::string& method,
                              TStringList& results) {
      last.action = action;
      last.method = method;
      last.lines.clear();
      // Entries are joined in the order the form handed them over, for example "q=abc|go=Find".
      for (int i = 0; i < results.Count(); ++i) last.lines += (i ? "|" : "") + results[i];
      ++last.count;
    };
    Parse(html);
  }
  // Returns the n-th control of type T in FormControlList order, counting only controls of that
  // type, or null when there are fewer. For example, Control<TEditFormControlObj>(2) skips the
  // first two edits, whatever lies between them.
  template <class T>
  T* Control(int n) {
    int seen = 0;
    for (TFormControlBase* c : list->FormControlList)
      if (auto* t = dynamic_cast<T*>(c); t && seen++ == n) return t;
    return nullptr;
  }
  // Forms are numbered in HtmlFormList order, which includes the forms made for controls outside
  // any FORM tag.
  ThtmlForm* Form(int n) { return static_cast<ThtmlForm*>(list->HtmlFormList[n]); }
  // A real click on a button's widget; its handler runs from the event loop.
  void Click(QAbstractButton* b) {
    b->click();
    QApplication::processEvents();
  }
  // Counts every TButtonFormControlObj, so n also reaches reset and plain buttons. In a form with
  // a reset button before the submit button, ClickSubmit(1) presses the submit.
  void ClickSubmit(int n = 0) { Click(static_cast<QPushButton*>(Control<TButtonFormControlObj>(n)->GetControl())); }
};

struct SubmitCase {
  const char* name;
  const char* html;
  std::function<void(FormDoc&)> act;  // the user's actions, ending in a submission
  const char* expected;
};

// Each case parses its HTML into a fresh FormDoc, runs its actions and compares the lines of the
// last submission.
const SubmitCase kSubmitCases[] = {
    {"text field then the clicked button's entry last",
     "<FORM ACTION=find><INPUT NAME=q VALUE=abc><INPUT TYPE=submit NAME=go VALUE=Find></FORM>",
     [](FormDoc& d) { d.ClickSubmit(); }, "q=abc|go=Find"},
    {"typed text, nothing encoded",
     "<FORM><INPUT NAME=q><INPUT TYPE=SUBMIT></FORM>",
     [](FormDoc& d) {
       d.Control<TEditFormControlObj>(0)->Edit()->setText("a b&c=d");
       d.ClickSubmit();
     },
     "q=a b&c=d"},
    {"hidden fields in document order",
     "<FORM><INPUT TYPE=hidden NAME=h VALUE=1><INPUT NAME=q VALUE=x><INPUT TYPE=hidden NAME=k>"
     "<INPUT TYPE=submit></FORM>",
     [](FormDoc& d) { d.ClickSubmit(); }, "h=1|q=x|k="},
    {"check boxes: unchecked nothing, checked without VALUE On",
     "<FORM><INPUT TYPE=checkbox NAME=a VALUE=x><INPUT TYPE=checkbox NAME=b CHECKED>"
     "<INPUT TYPE=checkbox NAME=c VALUE=y><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) {
       // Checkbox 2 is c. Box a is left unchecked, and b is checked by the page.
       d.Click(d.Control<TCheckBoxFormControlObj>(2)->Box());
       d.ClickSubmit();
     },
     "b=On|c=y"},
    {"radio groups by NAME without case",
     "<FORM><INPUT TYPE=radio NAME=r VALUE=1 CHECKED><INPUT TYPE=radio NAME=R VALUE=2>"
     "<INPUT TYPE=radio NAME=other VALUE=3 CHECKED><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) {
       // Radio 1 is NAME=R. Clicking it unchecks the r button, because the two names differ only
       // in case.
       d.Click(d.Control<TRadioButtonFormControlObj>(1)->Button());
       d.ClickSubmit();
     },
     "R=2|other=3"},
    {"radio buttons of another form are left alone",
     "<FORM><INPUT TYPE=radio NAME=r VALUE=1 CHECKED><INPUT TYPE=submit></FORM>"
     "<FORM><INPUT TYPE=radio NAME=r VALUE=2></FORM>",
     [](FormDoc& d) {
       // Radio 1 lies in the second form, so the first form's r stays checked.
       d.Click(d.Control<TRadioButtonFormControlObj>(1)->Button());
       d.ClickSubmit();
     },
     "r=1"},
    {"image input named pos",
     "<FORM><INPUT TYPE=hidden NAME=h VALUE=v><INPUT TYPE=image NAME=pos SRC=x.gif></FORM>",
     [](FormDoc& d) {
       auto* image = d.Control<TImageFormControlObj>(0);
       // The click point is stored first. ImageClick then submits the form, with pos.x and pos.y
       // after the other entries.
       image->SetClickPoint(12, 34);
       image->ImageClick();
     },
     "h=v|pos.x=12|pos.y=34"},
    {"image input without NAME, the click used once",
     "<FORM><INPUT TYPE=image SRC=x.gif><INPUT TYPE=submit NAME=s VALUE=S></FORM>",
     [](FormDoc& d) {
       auto* image = d.Control<TImageFormControlObj>(0);
       image->SetClickPoint(12, 34);
       image->ImageClick();
       // The image click alone submits plain x and y. The later button submission carries only
       // s=S, so the click point is not sent twice.
       EXPECT_EQ(d.last.lines, "x=12|y=34");
       d.ClickSubmit();
     },
     "s=S"},
    {"single list without SELECTED submits its first item; OPTION without VALUE its text",
     "<FORM><SELECT NAME=s><OPTION>one<OPTION VALUE=2>two</SELECT>"
     "<SELECT NAME=m MULTIPLE><OPTION>a<OPTION>b</SELECT><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) { d.ClickSubmit(); }, "s=one"},
    {"list box selections as the user changed them",
     "<FORM><SELECT NAME=m MULTIPLE><OPTION SELECTED VALUE=1>a<OPTION>b<OPTION VALUE=3>c</SELECT>"
     "<SELECT NAME=s SIZE=3><OPTION>x<OPTION SELECTED>y<OPTION>z</SELECT>"
     "<SELECT NAME=d><OPTION>p<OPTION>q<OPTION SELECTED>r</SELECT><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) {
       // Item 2 is option c with VALUE=3. The preselected a stays selected, so m is sent twice.
       d.Control<TListBoxFormControlObj>(0)->List()->item(2)->setSelected(true);
       d.ClickSubmit();
     },
     "m=1|m=3|s=y|d=r"},
    {"text area: one entry per line",
     "<FORM><TEXTAREA NAME=t>a\nb\nc</TEXTAREA><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) { d.ClickSubmit(); }, "t=a|t=b|t=c"},
    {"text area content: markup is text, entities decoded, the end tag in any case",
     "<FORM><TEXTAREA NAME=t>x <b>bold</b> &lt;y&gt;\n<TEXTAREA\n</TEXTAREA >"
     "<INPUT TYPE=submit></FORM>",
     [](FormDoc& d) { d.ClickSubmit(); }, "t=x <b>bold</b> <y>|t=<TEXTAREA"},
    {"option texts trimmed and cut, empty options dropped",
     "<FORM><SELECT NAME=s><OPTION VALUE=e>   <OPTION>  spaced  text </OPTION>junk"
     "<OPTION SELECTED>"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
     "</SELECT><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) {
       // Of the three OPTIONs, the blank one is dropped, and the 85-character text is cut to its
       // first 80 characters.
       auto* combo = d.Control<TComboFormControlObj>(0);
       ASSERT_EQ(combo->Combo()->count(), 2);
       // Leading, trailing and doubled blanks are removed, and the text after </OPTION> is not
       // added.
       EXPECT_EQ(combo->Texts[0], "spaced text");
       d.ClickSubmit();
     },
     "s=01234567890123456789012345678901234567890123456789012345678901234567890123456789"},
    {"Reset restores the page's values",
     "<FORM><INPUT NAME=q VALUE=orig><INPUT TYPE=checkbox NAME=c CHECKED>"
     "<TEXTAREA NAME=t>x</TEXTAREA><INPUT TYPE=reset><INPUT TYPE=submit></FORM>",
     [](FormDoc& d) {
       d.Control<TEditFormControlObj>(0)->Edit()->setText("changed");
       d.Control<TCheckBoxFormControlObj>(0)->Box()->setChecked(false);
       d.Control<TTextAreaFormControlObj>(0)->Memo()->setPlainText("1\n2");
       d.ClickSubmit(0);
       EXPECT_EQ(d.last.count, 0);  // the reset button submits nothing
       d.ClickSubmit(1);
     },
     "q=orig|c=On|t=x"},
    {"Enter in the only visible field submits",
     "<FORM><INPUT NAME=q VALUE=v><INPUT TYPE=hidden NAME=h VALUE=1></FORM>",
     [](FormDoc& d) { emit d.Control<TEditFormControlObj>(0)->Edit()->returnPressed(); },
     "q=v|h=1"},
};

class SubmitTest : public testing::TestWithParam<SubmitCase> {};

TEST_P(SubmitTest, SubmitsTheExactLines) {
  FormDoc doc(GetParam().html);
  GetParam().act(doc);
  EXPECT_EQ(doc.last.lines, GetParam().expected);
  EXPECT_GE(doc.last.count, 1);
}

// Test names may hold only letters, digits and underscores, so every other character of a case's
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Forms, SubmitTest, testing::ValuesIn(kSubmitCases),
                         [](const testing::TestParamInfo<SubmitCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// The first form has two visible edits, and the second has an edit and a text area. So Enter in
// edit 0 (a) or edit 2 (c) submits neither form.
TEST(FormTest, EnterSubmitsNothingWithTwoVisibleControlsOrInATextArea) {
  FormDoc doc("<FORM><INPUT NAME=a><INPUT NAME=b></FORM><FORM><INPUT NAME=c><TEXTAREA></TEXTAREA>");
  emit doc.Control<TEditFormControlObj>(0)->Edit()->returnPressed();
  emit doc.Control<TEditFormControlObj>(2)->Edit()->returnPressed();
  EXPECT_EQ(doc.last.count, 0);
}

TEST(FormTest, MethodActionAndTheImplicitForm) {
  FormDoc doc("<INPUT NAME=a VALUE=1><FORM METHOD=POST ACTION=\"go.exe\"><INPUT NAME=b>"
              "</FORM><INPUT NAME=c><INPUT NAME=d>");
  // The controls before and after the FORM get implicit forms of their own, making three forms in
  // all.
  ASSERT_EQ(doc.list->HtmlFormList.Count(), 3);
  // Method defaults to "Get" and Action to empty. NonHiddenCount is 1 for a, 1 for b, and 2 for c
  // and d together.
  const char* expected[][3] = {{"Get", "", "1"}, {"POST", "go.exe", "1"}, {"Get", "", "2"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.Form(i)->Method, expected[i][0]);
    EXPECT_EQ(doc.Form(i)->Action, expected[i][1]);
    EXPECT_EQ(std::to_string(doc.Form(i)->NonHiddenCount), expected[i][2]);
  }
  // SubmitTheForm is called directly with an empty argument, and the submission carries form 0's
  // single entry.
  doc.Form(0)->SubmitTheForm("");
  EXPECT_EQ(doc.last.method, "Get");
  EXPECT_EQ(doc.last.action, "");
  EXPECT_EQ(doc.last.lines, "a=1");
  // Without a submit hook nothing happens.
  doc.list->SubmitForm = nullptr;
  // With SubmitForm cleared the call records nothing, so count stays at 1 from the earlier
  // submission.
  doc.Form(1)->SubmitTheForm("x=y");
  EXPECT_EQ(doc.last.count, 1);
}

TEST(FormTest, ControlKindsWidgetsAndMarkers) {
  FormDoc doc(
      "a<INPUT><INPUT TYPE=PASSWORD><INPUT TYPE=bogus><INPUT TYPE=submit><INPUT TYPE=reset>"
      "<INPUT TYPE=button><INPUT TYPE=checkbox><INPUT TYPE=radio><INPUT TYPE=hidden>"
      "<INPUT TYPE=image SRC=i.gif><SELECT></SELECT><SELECT SIZE=2></SELECT>"
      "<SELECT MULTIPLE></SELECT><TEXTAREA></TEXTAREA>b");
  // These are the expected objectNames of each control's widget in document order. PASSWORD and
  // the unknown type get an edit, the radio button sits in a TPanel, and the hidden and image
  // inputs have no widget, shown as "".
  const char* names[] = {"TEdit", "TEdit", "TEdit", "TButton", "TButton", "TButton",
                         "TCheckBox", "TPanel", "", "", "TComboBox", "TListBox", "TListBox", "TMemo"};
  ASSERT_EQ(doc.list->FormControlList.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    auto* c = static_cast<TFormControlObj*>(doc.list->FormControlList[i]);
    EXPECT_EQ(c->GetControl() ? c->GetControl()->objectName().toStdString() : "", names[i]) << i;
  }
  EXPECT_EQ(doc.Control<TEditFormControlObj>(1)->Edit()->echoMode(), QLineEdit::Password);
  // A password shows (and prints) one "*" per letter.
  doc.Control<TEditFormControlObj>(1)->Edit()->setText("secret");
  EXPECT_EQ(doc.Control<TEditFormControlObj>(1)->Edit()->displayText().toStdString(), "******");
  const char* captions[] = {"Submit", "Reset", "Button"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<QPushButton*>(doc.Control<TButtonFormControlObj>(i)->GetControl())
                  ->text().toStdString(), captions[i]);
  // Controls take marker 2, the image input an image marker 4; the hidden
  // input none.
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  // The eight widget controls from the text input to the radio button give eight of marker 2. The
  // image gives marker 4, the hidden input nothing, and the three SELECTs and the TEXTAREA four
  // more of marker 2.
  EXPECT_EQ(sections[0]->Text(), "a" + std::string(8, '\2') + "\4" + std::string(4, '\2') + "b");
  // The image's entry in the section points back at its input control.
  EXPECT_EQ(sections[0]->Images[0]->InputControl, doc.Control<TImageFormControlObj>(0));
}

// Attribute values far out of range are pulled back: huge SIZE, MAXLENGTH, ROWS and COLS go to the
// class maxima, and SIZE=-5, ROWS=0 and COLS=-1 go to 20, 5 and 30.
TEST(FormTest, SizesFromTheAttributesAreClamped) {
  FormDoc doc(
      "<INPUT SIZE=2147483647 MAXLENGTH=2147483647><INPUT SIZE=-5 MAXLENGTH=7>"
      "<TEXTAREA ROWS=100000 COLS=2147483647></TEXTAREA><TEXTAREA ROWS=0 COLS=-1></TEXTAREA>"
      "<SELECT SIZE=2147483647><OPTION>x</SELECT>");
  doc.Layout(600);
  auto* big = doc.Control<TEditFormControlObj>(0);
  auto* small = doc.Control<TEditFormControlObj>(1);
  EXPECT_EQ(big->EditSize, TFormControlObj::MaxSize);
  EXPECT_EQ(small->EditSize, 20);
  EXPECT_EQ(big->Edit()->maxLength(), TFormControlObj::MaxLength);
  // A MAXLENGTH within range is kept as given.
  EXPECT_EQ(small->Edit()->maxLength(), 7);
  EXPECT_GT(big->Width(), small->Width());
  EXPECT_LT(big->Width(), 10000);
  auto* area = doc.Control<TTextAreaFormControlObj>(0);
  EXPECT_EQ(area->Rows, TFormControlObj::MaxRows);
  EXPECT_EQ(area->Cols, TFormControlObj::MaxSize);
  EXPECT_GT(area->Height(), 0);
  EXPECT_EQ(doc.Control<TTextAreaFormControlObj>(1)->Rows, 5);
  EXPECT_EQ(doc.Control<TTextAreaFormControlObj>(1)->Cols, 30);
  EXPECT_EQ(doc.Control<TListBoxFormControlObj>(0)->LBSize, TFormControlObj::MaxRows);
  // A field of SIZE 20 is 20 widths of "A" and 5 wide.
  TFont f;
  f.SetName(doc.list->PreFontName);
  f.SetSize(10);
  // The PRE font is at size 10. If "A" were 8 pixels wide, a field of SIZE 20 would be 8 * 20 + 5
  // = 165 wide.
  EXPECT_EQ(small->Width(), f.TextWidth("A") * 20 + 5);
}

// A TEXTAREA keeps a bounded part of a content of any length (a line of
// megabytes too); the page after it is read as usual.
TEST(FormTest, TextAreaContentIsBounded) {
  const size_t max = TTextAreaFormControlObj::MaxTextBytes;
  FormDoc doc("<TEXTAREA>first\n" + std::string(3 * max, 'w') + "\nlast</TEXTAREA><INPUT NAME=after>");
  auto* area = doc.Control<TTextAreaFormControlObj>(0);
  size_t kept = 0;
  // Each kept line counts its bytes plus one for its line end.
  for (const std::string& line : area->TheText) kept += line.size() + 1;
  EXPECT_LE(kept, max + 1);
  ASSERT_EQ(area->TheText.size(), 2u);
  EXPECT_EQ(area->TheText[0], "first");
  // "first" and its line end take 6 bytes, so the cut long line keeps max - 6 bytes. Kept is then
  // 6 + (max - 6) + 1 = max + 1, and "last" is dropped.
  EXPECT_EQ(area->TheText[1], std::string(max - 6, 'w'));
  EXPECT_NE(doc.Control<TEditFormControlObj>(0), nullptr) << "the page goes on after the TEXTAREA";
  // The reader is told once that a content was cut; a text area within the
  // bound gets no notice.
  auto sections = doc.TextSections();
  ASSERT_FALSE(sections.empty());
  // The notice is the whole text of the last section, after the rest of the page.
  EXPECT_EQ(sections.back()->Text(), TTextAreaFormControlObj::ContentCutNotice);
  // Content of max - 1 bytes fits, so no section contains the notice's opening words.
  FormDoc whole("<TEXTAREA>" + std::string(max - 1, 'w') + "</TEXTAREA>after");
  for (TSection* section : whole.TextSections())
    EXPECT_EQ(section->Text().find("[A text area"), std::string::npos);
}

TEST(FormTest, ControlsPerDocumentAreCapped) {
  std::string html;
  for (int i = 0; i < 3000; ++i) html += "<INPUT NAME=n>";
  html += "<TEXTAREA>gone</TEXTAREA><SELECT><OPTION>gone</SELECT>after";
  FormDoc doc(html);
  // Only MaxFormControls of the 3000 inputs become controls, and the TEXTAREA and SELECT after
  // them make none.
  EXPECT_EQ(static_cast<int>(doc.list->FormControlList.size()), THtmlBuilder::MaxFormControls);
  auto sections = doc.TextSections();
  ASSERT_FALSE(sections.empty());
  const std::string& text = sections.back()->Text();
  EXPECT_EQ(text.substr(text.size() - 5), "after");
  // Their content is dropped from the page text too, while the text after them is still read.
  EXPECT_EQ(text.find("gone"), std::string::npos);
}

TEST(FormTest, LayoutPlacesControlsInTheLine) {
  FormDoc doc("Name: <INPUT SIZE=10> <INPUT TYPE=checkbox> end");
  doc.Layout(600);
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0]->Lines().size(), 1u);
  const LineRec& line = sections[0]->Lines()[0];
  auto* edit = doc.Control<TEditFormControlObj>(0);
  // The line is tall enough for the edit, which reaches to its bottom.
  EXPECT_GE(line.Total(), edit->Height());
  int max_width = 0, min = 0, max = 0;
  (void)max_width;
  sections[0]->MinMaxWidth(doc.Canvas(), min, max);
  // The minimum width holds the edit, and the maximum exceeds the edit's width by more than 13
  // pixels, since the rest of the line is text and a checkbox.
  EXPECT_GE(min, edit->Width());
  EXPECT_GT(max, edit->Width() + 13);
}

}  // namespace

namespace {

// A plain button reports its ONCLICK text without submitting. The check box, radio button and
// submit button report theirs too, and the submit button still submits.
TEST(FormTest, ClicksRaiseOnObjectClickWithTheOnClickText) {
  FormDoc doc("<FORM><INPUT NAME=q VALUE=v><INPUT TYPE=button VALUE=B ONCLICK=\"go(1)\">"
              "<INPUT TYPE=checkbox NAME=c ONCLICK=\"box()\"><INPUT TYPE=radio NAME=r ONCLICK=\"r()\">"
              "<INPUT TYPE=submit NAME=s VALUE=S ONCLICK=\"sub()\"></FORM>");
  std::vector<std::string> clicks;
  // The hook checks that each click's sender is a form control and records the ONCLICK text it was
  // given.
  doc.list->ObjectClick = [&](TObject*, TObject* obj, const std::string& on_click) {
    EXPECT_NE(dynamic_cast<TFormControlObj*>(obj), nullptr);
    clicks.push_back(on_click);
  };
  doc.ClickSubmit(0);  // the plain button: the handler only
  EXPECT_EQ(doc.last.count, 0);
  doc.Click(doc.Control<TCheckBoxFormControlObj>(0)->Box());
  doc.Click(doc.Control<TRadioButtonFormControlObj>(0)->Button());
  // ClickSubmit(1) is the submit button, which reports its ONCLICK and then submits.
  doc.ClickSubmit(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"go(1)", "box()", "r()", "sub()"}));
  EXPECT_EQ(doc.last.lines, "q=v|c=On|r=|s=S");  // a radio button has no default VALUE
}

}  // namespace

// A list box shows SIZE whole rows (one row more is not cut in half) and
// its longest option beside the vertical bar without a horizontal bar; it
// starts at its top, or at its selected option, on first show and after a
// Reset.
TEST(FormTest, ListBoxesHoldTheirRowsAndStartAtTheTop) {
  // The twelve options, "option number 0" to "option number 11", are reused across the cases.
  std::string options;
  for (int i = 0; i < 12; ++i) options += "<OPTION>option number " + std::to_string(i);
  struct Case {
    std::string select;
    int first_row;  // the row at the top once shown
  };
  const std::vector<Case> cases = {
      {"<SELECT SIZE=3>" + options + "</SELECT>", 0},
      {"<SELECT SIZE=4 MULTIPLE>" + options + "</SELECT>", 0},
      {"<SELECT SIZE=3>" + options + "<OPTION SELECTED>the chosen one" + options + "</SELECT>", 12},
      {"<SELECT SIZE=5><OPTION>a<OPTION SELECTED>b" + options + "</SELECT>", 0},
      // A list of several choices opens at its top, whatever is chosen.
      {"<SELECT SIZE=2 MULTIPLE><OPTION>1<OPTION SELECTED>2<OPTION>3<OPTION SELECTED>4</SELECT>", 0},
      {"<SELECT SIZE=3 MULTIPLE>" + options + "<OPTION SELECTED>the chosen one</SELECT>", 0},
  };
  for (const Case& c : cases) {
    FormDoc doc("<FORM>" + c.select + "</FORM>");
    doc.Layout(600);
    auto* box = doc.Control<TListBoxFormControlObj>(0);
    ASSERT_NE(box, nullptr);
    QListWidget* list = box->List();
    // The list is shown inside a real top-level widget so that Qt sizes its viewport and rows.
    QWidget top_level;
    list->setParent(&top_level);
    list->show();  // as a paint shows it on the page
    top_level.show();
    QApplication::processEvents();
    // Pass 0 checks the list as first shown. Pass 1 checks it after it was scrolled to the bottom
    // and the form was reset.
    for (int pass = 0; pass < 2; ++pass) {
      int row_h = list->visualItemRect(list->item(0)).height();
      ASSERT_GT(row_h, 0);
      int rows = box->LBSize;
      // The viewport holds LBSize whole rows and less than one more. For example, with rows of 16
      // pixels and SIZE 3, its height lies between 48 and 63.
      EXPECT_GE(list->viewport()->height(), rows * row_h) << c.select.substr(0, 20) << " pass " << pass;
      EXPECT_LT(list->viewport()->height(), (rows + 1) * row_h) << c.select.substr(0, 20);
      EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << c.select.substr(0, 20);
      // The longest option fits beside the vertical bar.
      EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << c.select.substr(0, 20);
      // The row at the top left is the one the case expects. It is 12 when twelve options precede
      // the selected one in a single-choice list, and 0 otherwise.
      EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), c.first_row) << c.select.substr(0, 20) << " pass " << pass;
      // Scrolled away, a Reset brings the list back.
      list->scrollToBottom();
      doc.Form(0)->ResetControls();
      QApplication::processEvents();
    }
    // The list is taken out of the top-level widget before that widget is destroyed, since
    // destroying it would delete its Qt children.
    list->setParent(nullptr);
  }
}

// Printed, a list box shows the rows it shows on the screen, each whole:
// SIZE rows of ink of one height, the last not cut by the box's bottom.
TEST(FormTest, APrintedListBoxShowsItsRowsWhole) {
  // Each of SIZE 1, 3, 4 and 6 is tried with eight options, more than any of these boxes shows.
  for (int size : {1, 3, 4, 6}) {
    SCOPED_TRACE(size);
    FormDoc doc("<FORM><SELECT SIZE=" + std::to_string(size) +
                "><OPTION>Hg|1<OPTION>Hg|2<OPTION>Hg|3<OPTION>Hg|4<OPTION>Hg|5<OPTION>Hg|6<OPTION>Hg|7"
                "<OPTION>Hg|8</SELECT></FORM>");
    doc.Layout(600);
    auto* box = doc.Control<TListBoxFormControlObj>(0);
    ASSERT_NE(box, nullptr);
    const int w = box->Width(), h = box->Height();
    // The box is drawn at 10, 10 on a white sheet 20 pixels larger than the box in each direction.
    TBitmap paper(w + 20, h + 20);
    TCanvas& c = paper.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, w + 20, h + 20});
    box->DrawControl(c, 10, 10);
    // The ink of each printed line, inside the box's frame lines.
    const QImage& img = paper.Image();
    std::vector<std::pair<int, int>> bands;  // first and last inked line
    // Scanning rows from 12 to the box's bottom less 2, and columns from 14 to its right less 4,
    // keeps the frame lines out of the scan.
    for (int y = 12; y < 10 + h - 2; ++y) {
      bool ink = false;
      for (int x = 14; x < 10 + w - 4 && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
      if (!ink) continue;
      // A row inked right after the last band extends that band; otherwise it starts a new one.
      // Each printed option therefore gives one band.
      if (!bands.empty() && bands.back().second == y - 1)
        bands.back().second = y;
      else
        bands.push_back({y, y});
    }
    // There is one band per shown row: SIZE options print, and none of the rest.
    ASSERT_EQ(bands.size(), static_cast<size_t>(size));
    const int first = bands.front().second - bands.front().first;
    // Every band being as tall as the first means no row is cut short by the box's bottom.
    for (const auto& b : bands) EXPECT_EQ(b.second - b.first, first) << "line at " << b.first;
  }
}
