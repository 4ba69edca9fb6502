// Printing from the main window: the question, the print dialog rule, the
// main frame, the notice and the header and footer pictures as pixels of
// page images.
#include <QApplication>
#include <QPointer>
#include <QPrinter>

#include "engine/frames/frame_viewer.h"
#include "engine/frames/frameset.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/vw_printer.h"
#include "platform/core/string_list.h"
#include "tests/support/pdf_content.h"
#include "tests/viewer/app/form1_fixture.h"
#include "viewer/printing/header_footer.h"
#include "viewer/printing/print_notice.h"
#include "platform/gui/controls/animated.h"

namespace {

// Two frames side by side, named left and main, loading left.htm and main.htm;
// MainFrameAndNoActiveFrame adds those two members next to it.
const char* kFrameset =
    "<html><title>Frames</title><frameset cols=\"50%,50%\"><frame name=\"left\" src=\"left.htm\">"
    "<frame name=\"main\" src=\"main.htm\"></frameset></html>";

// Each window this fixture opens prints onto target, so a test reads the job as page images in
// target.Pages and its title in target.Title rather than on a printer.
class PrintTest : public Form1Test {
 protected:
  // The main window on the publication, printing on the page images.
  std::unique_ptr<TTestForm1> Open(const std::string& pub) {
    // This hides Form1Test::Open; Target is set before any print call, so every job from this
    // window lands in target.
    std::unique_ptr<TTestForm1> f = Form1Test::Open(pub);
    f->Target = &target;
    return f;
  }
  // The publication p.htz has a home page titled Garden page; settings pass through to Publication
  // unchanged, and the members in more are appended after the home page.
  std::string Pages(std::vector<std::string> settings, std::vector<std::pair<std::string, std::string>> more = {}) {
    std::vector<std::pair<std::string, std::string>> members = {
        {"\\pub\\index.htm", "<html><title>Garden page</title><p>Text to print</p>"}};
    members.insert(members.end(), more.begin(), more.end());
    return Publication("p.htz", settings, members);
  }
  // 816 by 1056 pixels at 96 per inch is an 8.5 by 11 inch sheet; the header test's band
  // arithmetic relies on that 96.
  TPoint sheet{816, 1056};
  TImagePrintTarget target{96, 96, sheet, TRect{0, 0, 816, 1056}};
};

TEST_F(PrintTest, TheFlowAsksAndShowsTheDialogOnFirstPrintAndOnTheMenu) {
  auto f = Open(Pages({}));
  const std::string question = PrintQuestion("Garden page");
  struct Step {
    TPrintSender sender;
    int answer;           // to the question
    bool dialog_answer;   // to the print dialog, when shown
    bool dialog_shown;
    bool printed;
  };
  using S = TPrintSender;
  // The dialog appears until a print completes: step 2 cancels it, so step 3 still shows it. After
  // that, Button and Command print at once, while Menu shows the dialog every time. The question
  // comes on every step.
  const Step steps[] = {
      {S::Button, mrCancel, true, false, false},   // question refused: nothing
      {S::Button, mrOk, false, true, false},       // first print: the dialog; cancelled
      {S::Command, mrOk, true, true, true},        // still the first print: the dialog; printed
      {S::Button, mrOk, true, false, true},        // later: at once
      {S::Command, mrOk, true, false, true},
      {S::Menu, mrOk, false, true, false},         // File > Print: the dialog every time
      {S::Menu, mrOk, true, true, true},
      {S::Button, mrOk, true, false, true},
  };
  // n names the step in SCOPED_TRACE, so a failure points at its row of steps.
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    dialogs.calls.clear();
    dialogs.message_answers = {s.answer};
    dialogs.plain_answers = {s.dialog_answer};
    // Clearing the pages and title lets the printed check see only this step's job.
    target.Pages.clear();
    target.Title.clear();
    f->Print1Click(s.sender);
    EXPECT_EQ(Calls("message"), std::vector<std::string>{question});
    EXPECT_EQ(Calls("print").size(), s.dialog_shown ? 1u : 0u);
    EXPECT_EQ(!target.Pages.empty(), s.printed);
    if (s.printed) {
      EXPECT_EQ(target.Title, "Garden page");
    }
  }
  // Step 3 completed a print, so the first-print state is over.
  EXPECT_FALSE(f->FirstPrint());
  // The menu item and the button are wired to their senders.
  dialogs.calls.clear();
  dialogs.message_answers = {mrOk};
  dialogs.plain_answers = {false};
  // One dialog here shows that the menu item sends Menu: a Button or Command after the first print
  // would show none.
  f->Print1->trigger();
  EXPECT_EQ(Calls("print").size(), 1u);
}

// Two prints of one page to PDF in one run, the first through the dialog,
// the second from the button: the same text in the same colours, black up
// to the first link.
TEST_F(PrintTest, ASecondPrintDrawsWhatTheFirstDrew) {
  auto f = Open(Publication("twice.htz", {}, {{"\\pub\\index.htm",
                            "<html><title>Twice</title><h1>Heading</h1><p>First paragraph</p>"
                            "<p>Then <a href=\"next.htm\">a link</a> and more text</p>"}}));
  ASSERT_EQ(f->Viewer()->GetDocTitle(), "Twice");
  TestTempDir pdf_dir("fvtwice");
  // Both jobs share this printer and differ only in output file, so any state left from the first
  // job would show in the second.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  TQPrinterTarget pdf_target(pdf);
  f->Target = &pdf_target;
  std::vector<std::vector<std::string>> jobs;
  // Menu goes through the dialog, and Button then prints directly, as the flow test above
  // requires.
  for (TPrintSender sender : {TPrintSender::Menu, TPrintSender::Button}) {
    QString file = QString::fromStdString(pdf_dir.Path() + (sender == TPrintSender::Menu ? "/first.pdf" : "/second.pdf"));
    pdf.setOutputFileName(file);
    dialogs.message_answers = {mrOk};
    dialogs.plain_answers = {true};
    f->Print1Click(sender);
    jobs.push_back(PdfTextStreams(file));
  }
  ASSERT_EQ(jobs[0].size(), 1u);
  ASSERT_EQ(jobs[1].size(), 1u);
  // The first fill colour of the second job must be black. A colour left over from the first job's
  // link would show here.
  std::vector<std::string> fills = PdfFillColours(jobs[1][0]);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0], "0 0 0");
  // The whole text stream must match the first job byte for byte.
  EXPECT_EQ(jobs[1][0], jobs[0][0]);
}

TEST_F(PrintTest, TheNoticeBeepsPlaysItsFramesOnceAndCloses) {
  // A [MAINFRAME] entry skips the question, as MainFrameAndNoActiveFrame checks, so only the print
  // dialog's answer is scripted.
  auto f = Open(Pages({"[MAINFRAME]", "none"}));
  dialogs.plain_answers = {true};
  f->Print1Click(TPrintSender::Button);
  // The QPointer turns null once the notice is deleted, which the last check relies on.
  QPointer<Timpre> notice = dynamic_cast<Timpre*>(f->findChild<QWidget*>("impre"));
  ASSERT_FALSE(notice.isNull());
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->size(), QSize(71, 68));
  EXPECT_EQ(notice->AnimImage1->FrameCount(), 4);
  // clock is the fixture's clock: after 500 ms the four frames are still playing; after 1000 ms
  // the notice has closed.
  clock.Advance(500);
  EXPECT_TRUE(notice->isVisible());
  clock.Advance(500);
  // The notice is removed by a deferred delete, so posted deletes must be delivered before the
  // pointer can be null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(notice.isNull());
}

TEST_F(PrintTest, DutchQuestion) {
  auto f = Open(Pages({"[LANGUAGE]", "DU"}));
  dialogs.message_answers = {mrCancel};
  f->Print1Click(TPrintSender::Button);
  // The title is put into the Dutch question text. Cancel leaves target empty.
  EXPECT_EQ(Calls("message"), std::vector<std::string>{"Wil je Garden page afdrukken?"});
  EXPECT_TRUE(target.Pages.empty());
}

TEST_F(PrintTest, MainFrameAndNoActiveFrame) {
  std::vector<std::pair<std::string, std::string>> frames = {
      {"\\pub\\left.htm", "<html><title>Left side</title><p>Menu</p>"},
      {"\\pub\\main.htm", "<html><title>Main side</title><p>Body</p>"}};
  {
    // Without a main frame and no frame clicked: string 66, nothing printed.
    auto f = Open(Publication("f1.htz", {}, {{"\\pub\\index.htm", kFrameset}, frames[0], frames[1]}));
    // Right after opening, no frame is active; this precondition is what makes string 66 appear.
    ASSERT_EQ(f->Viewer()->CurrentFrameViewer(), nullptr);
    f->Print1Click(TPrintSender::Button);
    EXPECT_EQ(Calls("message"), std::vector<std::string>{loadLangString(66)});
    EXPECT_TRUE(Calls("print").empty());
    EXPECT_TRUE(target.Pages.empty());
  }
  // The second block expects no message, so the first block's call must not be counted.
  dialogs.calls.clear();
  {
    // With MAINFRAME: no question, and the main frame prints although the
    // other one was clicked.
    auto f = Open(Publication("f2.htz", {"[MAINFRAME]", "main"},
                              {{"\\pub\\index.htm", kFrameset}, frames[0], frames[1]}));
    TDocViewer* left = f->Viewer()->ViewerOfFrame("left");
    ASSERT_NE(left, nullptr);
    // ViewerEnter makes left the active frame, yet the [MAINFRAME] setting wins: the job title is
    // Main side.
    f->Viewer()->CurrentFrameSet()->ViewerEnter(left);
    dialogs.plain_answers = {true};
    f->Print1Click(TPrintSender::Button);
    EXPECT_TRUE(Calls("message").empty());
    EXPECT_EQ(Calls("print").size(), 1u);
    EXPECT_EQ(target.Title, "Main side");
  }
}

// The red pixels' bounding box in rows top..bottom of a page image.
QRect RedBox(const QImage& page, int top, int bottom) {
  // Each red pixel is joined to box as a 1 by 1 rect, growing its bounds; with no red pixel the
  // QRect stays empty.
  QRect box;
  // Rows are clamped to the image, so callers may pass bands that run past either edge.
  for (int y = std::max(top, 0); y < std::min(bottom, page.height()); ++y)
    for (int x = 0; x < page.width(); ++x) {
      QColor c = page.pixelColor(x, y);
      // A pixel counts as red only with red above 200 and green and blue below 60, so black text
      // and white paper never count.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) box |= QRect(x, y, 1, 1);
    }
  return box;
}

// A form whose ACTION is no program prints its page after the dialog,
// with the publication's header.
TEST_F(PrintTest, AFormWithoutAProgramPrintsWithTheHeader) {
  // HAL 2 places the 400 by 100 red picture in headerdrevalt.ttt as a centred header.
  auto f = Open(Publication("form.htz", {"[HAL]", "2"},
                            {{"\\pub\\index.htm", "<html><title>Form</title><p>Fields</p>"},
                             {"headerdrevalt.ttt", BmpBytes(400, 100, Qt::red)}}));
  TStringList results;
  results.Add("a=1");
  dialogs.plain_answers = {true};
  // A mailto action is no program: the page prints after the dialog, with no question.
  f->SubmitEvent("mailto:orders@example.org", "post", results);
  EXPECT_EQ(Calls("print").size(), 1u);
  EXPECT_TRUE(Calls("message").empty());
  ASSERT_EQ(target.Pages.size(), 1u);
  // Red within the top 110 rows can only be the header picture.
  EXPECT_FALSE(RedBox(target.Pages[0], 0, 110).isEmpty());
}

TEST_F(PrintTest, HeaderAndFooterPicturesAreScaledAndAlignedOnEveryPage) {
  std::string long_page = "<html><title>Long</title>";
  for (int i = 0; i < 120; ++i) long_page += "<p>Line " + std::to_string(i) + "</p>";
  struct Case {
    const char* hal;
    const char* fal;
  };
  // Header and footer each take alignments 1, 2 and 3. An empty HAL must leave the header out
  // while the footer still prints.
  const Case cases[] = {{"1", "3"}, {"2", "2"}, {"3", "1"}, {"", "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("HAL ") + c.hal + " FAL " + c.fal);
    // A distinct archive name per case; [MAINFRAME] x removes the question from each run.
    auto f = Open(Publication(std::string("hf") + c.hal + c.fal + ".htz", {"[HAL]", c.hal, "[FAL]", c.fal, "[MAINFRAME]", "x"},
                              {{"\\pub\\index.htm", long_page},
                               {"headerdrevalt.ttt", BmpBytes(400, 100, Qt::red)},
                               {"footerdrevalt.ttt", BmpBytes(200, 100, Qt::red)}}));
    EXPECT_DOUBLE_EQ(f->Viewer()->Settings().PrintMarginTop, 3.0);
    target.Pages.clear();
    dialogs.plain_answers = {true};
    f->Print1Click(TPrintSender::Button);
    // 120 paragraphs fill at least two pages, so the repeat on later pages is checked too.
    ASSERT_GE(target.Pages.size(), 2u);
    // The top margin in centimetres gives the header band: 3.0 / 2.54 * 96 = 113.4, truncated to
    // 113. The bottom band is 2.0 / 2.54 * 96 = 75.6, truncated to 75.
    const int top_band = static_cast<int>(3.0 / 2.54 * 96);      // about 113
    const int bottom_band = static_cast<int>(2.0 / 2.54 * 96);   // about 75
    for (const QImage& page : target.Pages) {
      const int w = page.width();
      QRect head = RedBox(page, 0, top_band + 2);
      if (std::string(c.hal).empty()) {
        EXPECT_TRUE(head.isEmpty());
      } else {
        ASSERT_FALSE(head.isEmpty());
        EXPECT_LE(head.top(), 1);
        EXPECT_NEAR(head.height(), top_band, 2);
        // The 400 by 100 header keeps 4:1, so at about 113 rows tall it is about 452 wide; the 200
        // by 100 footer keeps 2:1.
        EXPECT_NEAR(head.width(), 4 * head.height(), 4);  // proportions kept
        if (c.hal[0] == '1') {
          EXPECT_EQ(head.left(), 0);
        }
        if (c.hal[0] == '3') {
          EXPECT_EQ(head.right(), w - 1);
        }
        if (c.hal[0] == '2') {
          // Centred means the gaps left and right match within a pixel.
          EXPECT_NEAR(head.left(), w - 1 - head.right(), 1);
        }
      }
      QRect foot = RedBox(page, page.height() - bottom_band - 2, page.height());
      ASSERT_FALSE(foot.isEmpty());
      // The footer must reach the bottom row of the page.
      EXPECT_NEAR(foot.bottom(), page.height() - 1, 2);
      EXPECT_NEAR(foot.width(), 2 * foot.height(), 4);
      if (c.fal[0] == '1') {
        EXPECT_EQ(foot.left(), 0);
      }
      if (c.fal[0] == '3') {
        EXPECT_EQ(foot.right(), w - 1);
      }
      if (c.fal[0] == '2') {
        EXPECT_NEAR(foot.left(), w - 1 - foot.right(), 1);
      }
      // Nothing red in the body.
      EXPECT_TRUE(RedBox(page, top_band + 4, page.height() - bottom_band - 4).isEmpty());
    }
  }
}

// Unreadable header bytes give a single message naming the file; the job still prints, with the
// footer picture and no header.
TEST_F(PrintTest, ABadHeaderPictureIsToldOnceAndLeftOut) {
  auto f = Open(Publication("bad.htz", {"[HAL]", "1", "[FAL]", "1", "[MAINFRAME]", "x"},
                            {{"\\pub\\index.htm", "<html><title>Page</title><p>Text</p>"},
                             {"headerdrevalt.ttt", "this is not a picture"},
                             {"footerdrevalt.ttt", BmpBytes(200, 100, Qt::red)}}));
  dialogs.plain_answers = {true};
  f->Print1Click(TPrintSender::Button);
  std::vector<std::string> messages = Calls("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("headerdrevalt.ttt"), std::string::npos);
  ASSERT_EQ(target.Pages.size(), 1u);
  const QImage& page = target.Pages[0];
  EXPECT_TRUE(RedBox(page, 0, 100).isEmpty());
  // The footer at the bottom still draws, so the bad header leaves out only itself.
  EXPECT_FALSE(RedBox(page, page.height() - 80, page.height()).isEmpty());
}

}  // namespace
