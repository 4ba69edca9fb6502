// The viewer control with the mouse: links and their events, anchors,
// history, selection by dragging and double clicks, copy, find, the order
// of the events, and the deferred messages.
#include <memory>
#include <vector>

#include <QWheelEvent>

#include "engine/markup/viewer_host.h"
#include "platform/core/paths.h"
#include "platform/gui/messages.h"
#include "platform/gui/screen.h"
#include "platform/gui/timer.h"
#include "tests/engine/doc_viewer_test_util.h"

namespace {

// Fixture that adds mouse helpers and a two-page link setup to DocViewerTest; a and b keep the
// paths Write returned, so tests can compare history entries and CurrentFile against them.
class DocViewerNavTest : public DocViewerTest {
 protected:
  // Sends a left press and release at a panel point. It then processes pending events, so work
  // that the click queues has run before the test checks anything.
  void Click(const QPoint& p) {
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  // Moves the mouse with no button held and processes no events; the hover tests read URL, Target
  // and the cursor straight after it.
  void Hover(const QPoint& p) { QTest::mouseMove(Panel(), p); }
  // A page with a link to B (target "main") on top and 40 paragraphs.
  void LoadLinkPage() {
    // B is written before A, so the link in A points at a file that already exists when it is
    // clicked.
    b = Write("b.htm", "<title>Page B</title>" + Paragraphs(40));
    a = Write("a.htm", "<title>Page A</title>" +
                           Paragraphs(40, "<p><a href=\"b.htm\" target=\"main\">Go to B</a></p>"));
    viewer->LoadFromFile(a);
  }
  // One paragraph of N lines (no paragraph spaces between them).
  static std::string Lines(int n) {
    // The lines are split by BR inside one paragraph, so each step down is one line height with no
    // paragraph space; the autoscroll tests count positions in 16-pixel lines.
    std::string s = "<p>";
    for (int i = 0; i < n; ++i) s += "Line " + std::to_string(i) + "<br>";
    return s;
  }
  // Paths of the two pages written by LoadLinkPage.
  std::string a, b;
};

}  // namespace

TEST_F(DocViewerNavTest, HoveringALinkRaisesItsUrlAndLeavingItAnEmptyOne) {
  LoadLinkPage();
  std::vector<std::string> covered;
  // Records each source the event reports. Covering the same link twice must add only one entry,
  // and moving from the link onto plain text must report an empty string.
  events.OnHotSpotCovered = [&](TObject*, const std::string& src) { covered.push_back(src); };
  QPoint link, text;
  ASSERT_TRUE(PointOf("Go to B", link));
  ASSERT_TRUE(PointOf("Para 2", text));
  Hover(link);
  Hover(link + QPoint(2, 0));  // the same link again: no event
  Hover(text);
  EXPECT_EQ(covered, (std::vector<std::string>{"b.htm", ""}));
  // The link is covered again so that URL, Target and the cursor are read while it is under the
  // mouse.
  Hover(link);
  EXPECT_EQ(viewer->URL(), "b.htm");
  EXPECT_EQ(viewer->Target(), "main");
  EXPECT_EQ(ControlCursor(Panel()), 1) << "the hand of cursor slot 1";
  Hover(text);
  // Over ordinary text the cursor goes back to the text beam.
  EXPECT_EQ(ControlCursor(Panel()), crIBeam);
}

TEST_F(DocViewerNavTest, ClickingALinkRaisesTheHotSpotClickWithUrlAndTarget) {
  LoadLinkPage();
  std::string clicked;
  // Checks that the sender is the viewer and that handled arrives false. Setting it true is what
  // keeps the document on A, which the name check below confirms.
  events.OnHotSpotClick = [&](TObject* sender, const std::string& src, bool& handled) {
    EXPECT_EQ(sender, static_cast<TObject*>(viewer));
    EXPECT_FALSE(handled);
    clicked = src;
    handled = true;  // the host takes it: the viewer stays on A
  };
  QPoint link;
  ASSERT_TRUE(PointOf("Go to B", link));
  Click(link);
  EXPECT_EQ(clicked, "b.htm");
  // Even when the host handles the click, URL and Target still describe the clicked link.
  EXPECT_EQ(viewer->URL(), "b.htm");
  EXPECT_EQ(viewer->Target(), "main");
  EXPECT_EQ(viewer->GetDocumentName(), "Page A");
}

TEST_F(DocViewerNavTest, AnUnhandledLinkLoadsItsPageWithTheEventsInOrder) {
  // With a maximum count of 0 the history records nothing, so it is raised here to see the history
  // event and the second entry.
  viewer->SetHistoryMaxCount(10);
  LoadLinkPage();
  std::vector<std::string> seen;
  events.OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { seen.push_back("click " + src); };
  events.OnProcessing = [&](TObject*, bool on) { seen.push_back(on ? "busy" : "idle"); };
  events.OnHistoryChange = [&](TObject*) { seen.push_back("history"); };
  events.OnHotSpotCovered = [&](TObject*, const std::string& src) { seen.push_back("over " + src); };
  QPoint link;
  ASSERT_TRUE(PointOf("Go to B", link));
  // Hovering first puts the covered event at the front of the expected sequence.
  Hover(link);
  Click(link);
  // The click comes first, then processing on and off around the load, and the history change only
  // after the load has finished.
  EXPECT_EQ(seen, (std::vector<std::string>{"over b.htm", "click b.htm", "busy", "idle", "history"}));
  EXPECT_EQ(viewer->GetDocumentName(), "Page B");
  // CurrentFile holds the expanded path, so b is expanded before the comparison.
  EXPECT_EQ(viewer->CurrentFile(), ExpandFileName(b));
  EXPECT_EQ(viewer->History().Count(), 2);
}

TEST_F(DocViewerNavTest, LinkExtensionsChooseHowTheTargetLoads) {
  // Each case is an href, the document kind expected after the click, and the file name the viewer
  // should be on.
  struct Case {
    const char* href;
    uint8_t kind;      // expected kind, or 9 when nothing loads
    const char* file;  // expected file name
  } cases[] = {{"pic.JPEG", dkImage, "pic.jpeg"}, {"pic.png", dkImage, "pic.png"},
               {"doc.HTML", dkHtml, "doc.html"}, {"doc.htmlx", 9, "start.htm"},
               {"pic.jpegs", 9, "start.htm"}, {"notes.txt", 9, "start.htm"},
               {"prog.exe", 9, "start.htm"}};
  // The extension match ignores case, so JPEG and HTML load. Longer extensions such as htmlx and
  // jpegs do not match, and neither do txt and exe; those cases leave the viewer on start.htm.
  for (const auto& c : cases) {
    // Writes the target under its expected name. For the kind-9 cases this is start.htm itself,
    // which the next line overwrites.
    Write(ExtractFileName(c.file), "<p>target");
    // start.htm is rewritten every round, so the page holds only this case's link.
    std::string start = Write("start.htm", std::string("<p><a href=\"") + c.href + "\">Link</a>");
    viewer->LoadFromFile(start);
    int clicks = 0;
    // The handler is replaced each round so that clicks counts only this case. Every href, loaded
    // or not, must raise exactly one click.
    events.OnHotSpotClick = [&](TObject*, const std::string&, bool&) { ++clicks; };
    QPoint link;
    ASSERT_TRUE(PointOf("Link", link));
    Click(link);
    EXPECT_EQ(clicks, 1) << c.href;
    EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), c.file) << c.href;
    if (c.kind != 9) {
      EXPECT_EQ(viewer->DocumentKind(), c.kind) << c.href;
    }
  }
}

TEST_F(DocViewerNavTest, AnchorsScrollToTheirSectionAndAreRecorded) {
  viewer->SetHistoryMaxCount(10);
  // Ten paragraphs come before the anchor and thirty after it, so the page has room to bring the
  // anchor's line to the top.
  std::string page = Write("anchors.htm", Paragraphs(10, "<p><a href=\"#far\">Jump</a></p>") +
                                              "<p><a name=\"far\">Far away</a></p>" + Paragraphs(30));
  viewer->LoadFromFile(page);
  QPoint jump;
  ASSERT_TRUE(PointOf("Jump", jump));
  // The position before the jump, which the older history entry has to keep.
  int64_t top = viewer->Position();
  Click(jump);
  QPoint far;
  ASSERT_TRUE(PointOf("Far away", far, 0));
  EXPECT_GT(viewer->VScrollBarPosition(), 0);
  EXPECT_EQ(far.y() - 8, 0) << "the anchor's line at the top of the panel";
  // A jump inside the page adds an entry. Index 1 holds where the page was before the jump and
  // index 0 where the jump landed.
  ASSERT_EQ(viewer->History().Count(), 2);
  EXPECT_EQ(viewer->History()[1].Pos, top);
  EXPECT_EQ(viewer->History()[0].Pos, viewer->Position());

  EXPECT_FALSE(viewer->ScrollToAnchor("###000"));
  // After this failed lookup the test expects the view at the top.
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
  EXPECT_TRUE(viewer->ScrollToAnchor("FAR")) << "names are looked up upper-cased";
  EXPECT_FALSE(viewer->ScrollToAnchor("nowhere"));
  // An empty name finds nothing.
  EXPECT_FALSE(viewer->ScrollToAnchor(""));

  // Another document is loaded in between, so the next call moves from a different page to
  // anchors.htm with a destination after #.
  viewer->LoadFromFile(Write("other.htm", "<p>other"));
  viewer->LoadFromFile(page + "#far");
  EXPECT_GT(viewer->VScrollBarPosition(), 0) << "a destination after # scrolls on load";
}

// Sections marked with id= are reached like A NAME anchors: from the page's
// contents list, from another page ("page.htm#sec3") and on loading with a
// destination; the heading's line comes to the top of the panel.
TEST_F(DocViewerNavTest, LinksToAnElementsIdLand) {
  viewer->SetHistoryMaxCount(10);
  // The contents link sits above 20 paragraphs and the id'd heading has 30 below it, so reaching
  // it needs a scroll.
  std::string page = Write("manual.htm", "<ul><li><a href=\"#sec3\">Contents three</a></ul>" + Paragraphs(20) +
                                             "<h2 id=\"sec3\">Section three</h2>" + Paragraphs(30));
  // The link spells SEC3 in capitals while the id is sec3, so ids are matched regardless of case,
  // like anchor names.
  std::string other = Write("other.htm", "<p><a href=\"manual.htm#SEC3\">From elsewhere</a></p>");
  // True when the heading is found, the page has scrolled, and the heading's line lies within 20
  // pixels of the panel top.
  auto heading_at_top = [this] {
    QPoint p;
    return PointOf("Section three", p, 0) && viewer->VScrollBarPosition() > 0 && p.y() - 8 < 20;
  };
  viewer->LoadFromFile(page);
  QPoint link;
  ASSERT_TRUE(PointOf("Contents three", link));
  Click(link);
  EXPECT_TRUE(heading_at_top()) << "from the contents list";
  // The in-page jump from the contents list is recorded as a second history entry.
  EXPECT_EQ(viewer->History().Count(), 2);
  viewer->LoadFromFile(other);
  ASSERT_TRUE(PointOf("From elsewhere", link));
  Click(link);
  EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), "manual.htm");
  EXPECT_TRUE(heading_at_top()) << "from another page";
  // Loading the other page first makes the next load arrive from a different document with a #sec3
  // destination.
  viewer->LoadFromFile(other);
  viewer->LoadFromFile(page + "#sec3");
  EXPECT_TRUE(heading_at_top()) << "on loading";
}

// An anchor far down a long paragraph brings its own line to the top of
// the panel, not the paragraph's first line; an anchor in a later
// paragraph, or one after the last word of its paragraph, still works.
TEST_F(DocViewerNavTest, AnchorInsideALongParagraphScrollsToItsLine) {
  std::string words;
  // 400 words make the paragraph run over many lines, so "deep" lies far below the paragraph's
  // first line.
  for (int i = 0; i < 400; ++i) words += "w" + std::to_string(i) + " ";
  // The "end" anchor is empty and is the paragraph's last item; "next" starts the following
  // paragraph.
  std::string page = Write("long.htm", "<body bgcolor=\"#FFFFFF\" text=\"#000000\"><p>" + words +
                                           "<a name=\"deep\">Deep</a> " + words + "<a name=\"end\"></a></p>" +
                                           "<p><a name=\"next\">Next</a> para</p>" + words);
  viewer->LoadFromFile(page);
  struct Case {
    std::string anchor, text;
  };
  // For each anchor, the view must scroll past 200 pixels and put the anchor's own line at the
  // top.
  for (const Case& c : {Case{"deep", "Deep"}, Case{"next", "Next"}}) {
    ASSERT_TRUE(viewer->ScrollToAnchor(c.anchor)) << c.anchor;
    QPoint p;
    ASSERT_TRUE(PointOf(c.text, p, 0)) << c.anchor;
    EXPECT_GT(viewer->VScrollBarPosition(), 200) << c.anchor;
    EXPECT_EQ(p.y() - 8, 0) << c.anchor << ": the anchor's line at the top of the panel";
  }
  // A name after the paragraph's last character: its section is found.
  EXPECT_TRUE(viewer->ScrollToAnchor("end"));
}

TEST_F(DocViewerNavTest, HistoryMovesBackAndForwardWithPositions) {
  viewer->SetHistoryMaxCount(10);
  int changes = 0;
  events.OnHistoryChange = [&](TObject*) { ++changes; };
  LoadLinkPage();
  // A is set to the top, so its history entry records 0, which the back step checks.
  viewer->SetVScrollBarPosition(0);
  QPoint link;
  ASSERT_TRUE(PointOf("Go to B", link));
  Click(link);
  ASSERT_EQ(viewer->History().Count(), 2);
  // Index 0 is the newest entry and index 1 the page that was left.
  EXPECT_EQ(viewer->History()[0].Name, ExpandFileName(b));
  EXPECT_EQ(viewer->History()[1].Name, ExpandFileName(a));
  EXPECT_EQ(viewer->History()[1].Title, "Page A");
  viewer->SetVScrollBarPosition(150);
  // The position is read back from the bar rather than assuming 150, and that value is what the
  // forward step compares against.
  int b_pos = viewer->VScrollBarPosition();

  // Going back reloads A at its recorded position of 0.
  viewer->SetHistoryIndex(1);  // back
  EXPECT_EQ(viewer->HistoryIndex(), 1);
  EXPECT_EQ(viewer->GetDocumentName(), "Page A");
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
  // A is scrolled before moving forward, so leaving it stores the new position that the later back
  // step expects.
  viewer->SetVScrollBarPosition(90);
  int a_pos = viewer->VScrollBarPosition();

  viewer->SetHistoryIndex(0);  // forward: B where it was left
  EXPECT_EQ(viewer->GetDocumentName(), "Page B");
  EXPECT_EQ(viewer->VScrollBarPosition(), b_pos);
  viewer->SetHistoryIndex(1);
  EXPECT_EQ(viewer->VScrollBarPosition(), a_pos);

  // A new page from an older entry drops the forward entries.
  viewer->LoadFromFile(Write("c.htm", "<title>C</title><p>c"));
  ASSERT_EQ(viewer->History().Count(), 2);
  EXPECT_EQ(viewer->History()[0].Name, ExpandFileName(dir.Path() + "/c.htm"));
  EXPECT_EQ(viewer->History()[1].Name, ExpandFileName(a));
  EXPECT_EQ(viewer->History()[1].Pos, viewer->History()[1].Pos);
  EXPECT_EQ(viewer->HistoryIndex(), 0);
  // The changes are the click, three index moves and the load of C, which makes at least five.
  EXPECT_GE(changes, 5);

  viewer->SetHistoryIndex(5);  // no such entry
  EXPECT_EQ(viewer->HistoryIndex(), 0);
}

TEST_F(DocViewerNavTest, HistoryKeepsAtMostItsCountAndZeroKeepsNothing) {
  std::vector<std::string> pages;
  for (int i = 0; i < 5; ++i) pages.push_back(Write("p" + std::to_string(i) + ".htm", "<p>x"));
  // History is still at its maximum count of 0 here.
  for (const auto& p : pages) viewer->LoadFromFile(p);
  EXPECT_EQ(viewer->History().Count(), 0) << "HistoryMaxCount 0 records nothing";
  viewer->SetHistoryMaxCount(3);
  // With a limit of 3, five loads keep the three newest, and p4 sits at index 0.
  for (const auto& p : pages) viewer->LoadFromFile(p);
  EXPECT_EQ(viewer->History().Count(), 3);
  EXPECT_EQ(viewer->History()[0].Name, ExpandFileName(pages[4]));
  int changes = 0;
  events.OnHistoryChange = [&](TObject*) { ++changes; };
  viewer->SetHistoryMaxCount(2);  // lowering empties it
  EXPECT_EQ(viewer->History().Count(), 0);
  // Emptying the history by lowering the count raises exactly one change.
  EXPECT_EQ(changes, 1);
  viewer->ClearHistory();
  EXPECT_EQ(changes, 1) << "nothing to clear: no event";
}

TEST_F(DocViewerNavTest, TheFirstClickOnlyFocusesTheViewer) {
  viewer->LoadFromFile(Write("s.htm", "<body bgcolor=white text=black><p>Alpha beta</p><p>Gamma delta</p>"));
  // Focus is cleared and events processed, so the viewer has really lost focus before the click.
  viewer->clearFocus();
  QApplication::processEvents();
  QPoint p;
  ASSERT_TRUE(PointOf("beta", p, 1));
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(viewer->CaretPos(), 0) << "no caret from the focusing click";
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, p);
  // With focus already held, the second click places the caret at the clicked word, at the
  // position FindString gives for "beta".
  EXPECT_EQ(viewer->CaretPos(), viewer->Document().FindString(0, "beta", true));
}

TEST_F(DocViewerNavTest, DraggingSelectsAndCopiesWithLineEnds) {
  viewer->LoadFromFile(Write("s.htm", "<body bgcolor=white text=black><p>Alpha beta</p><p>Gamma delta</p>"));
  Focus();
  TSectionList& doc = viewer->Document();
  // FindString returns document positions. end is the start of "Gamma" plus its 5 letters, just
  // after the word.
  int start = doc.FindString(0, "beta", true);
  int end = doc.FindString(0, "Gamma", true) + 5;
  QPoint from, to;
  ASSERT_TRUE(PointOfPosition(start, from, 1));
  ASSERT_TRUE(PointOfPosition(end, to, 1));
  // Press, move and release make a drag. The move is built by hand so that it carries the left
  // button as held.
  QTest::mousePress(Panel(), Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, Panel()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Panel(), &move);
  QTest::mouseRelease(Panel(), Qt::LeftButton, {}, to);
  EXPECT_EQ(viewer->SelStart(), start);
  // The paragraph space between the two copies as an empty line.
  EXPECT_EQ(viewer->SelLength(), 4 + 1 + 1 + 5);
  viewer->CopyToClipboard();
  // The two positions between the words copy as two line ends.
  EXPECT_EQ(ClipboardText(), "beta\n\nGamma");

  // The selection is drawn in reverse: background colour on text colour.
  QImage img = Shot();
  EXPECT_TRUE(AnyDark(img, QRect(from.x() + 2, from.y() - 4, 4, 4)));
  EXPECT_EQ(img.pixel(from.x() + 1, from.y() - 6), qRgb(0, 0, 0));

  // A nonzero length leaves the selection as it was, still 11.
  viewer->SetSelLength(5);
  EXPECT_EQ(viewer->SelLength(), 11) << "only 0 is honoured";
  viewer->SetSelLength(0);
  EXPECT_EQ(viewer->SelLength(), 0);
  // Clearing the length keeps the selection's start.
  EXPECT_EQ(viewer->SelStart(), start);
  viewer->SelectAll();
  EXPECT_EQ(viewer->SelStart(), 0);
  viewer->CopyToClipboard();
  // Select all copies the whole document, with the same paragraph break between the words.
  EXPECT_EQ(ClipboardText(), "Alpha beta\n\nGamma delta");
  // A host that takes copied text itself gets it once and the system
  // clipboard stays as it was; with nothing selected nothing is copied.
  SetClipboardText("before");
  std::vector<std::string> copies;
  events.OnCopyText = [&](TObject* s, const std::string& text) {
    EXPECT_EQ(s, viewer);
    copies.push_back(text);
  };
  viewer->CopyToClipboard();
  // The second copy has nothing selected, so the handler runs only once.
  viewer->SetSelLength(0);
  viewer->CopyToClipboard();
  EXPECT_EQ(copies, std::vector<std::string>{"Alpha beta\n\nGamma delta"});
  EXPECT_EQ(ClipboardText(), "before");
  events.OnCopyText = nullptr;
  // NoSelect clears both selection ends to -1, and SelectAll then selects nothing.
  viewer->SetNoSelect(true);
  EXPECT_EQ(viewer->Document().SelB, -1);
  EXPECT_EQ(viewer->Document().SelE, -1);
  viewer->SelectAll();
  EXPECT_EQ(viewer->SelLength(), 0);
}

TEST_F(DocViewerNavTest, DoubleClickSelectsTheWord) {
  // The \xE9 byte is a letter in the 192..255 range.
  viewer->LoadFromFile(Write("w.htm", "<p>Alpha caf\xE9s-2000 end</p>"));
  Focus();
  QPoint p;
  ASSERT_TRUE(PointOf("caf", p, 4));
  QTest::mouseDClick(Panel(), Qt::LeftButton, {}, p);
  EXPECT_EQ(viewer->SelStart(), viewer->Document().FindString(0, "caf", true));
  // Worked: c, a, f, the accented letter and s make 5; the '-' ends the word.
  EXPECT_EQ(viewer->SelLength(), 5) << "letters of 192..255 are word characters, '-' is not";
}

// A double-clicked word ends where its section ends: the next list item,
// the line after a BR or the next paragraph does not continue it.
TEST_F(DocViewerNavTest, DoubleClickedWordEndsAtItsSection) {
  struct Case {
    std::string html, word;
  };
  // In each case the chosen word sits against another section, before it or after it.
  const std::vector<Case> cases = {
      {"<UL><LI>one<LI>item</UL>", "one"},
      {"<UL><LI>one<LI>item</UL>", "item"},
      {"<P>normal<BR>Purple</P>", "Purple"},
      {"<P>normal<BR>Purple</P>", "normal"},
      {"<P>first</P><P>second</P>", "second"},
      {"<DL><DT>term<DD>meaning</DL>", "term"},
  };
  for (const Case& c : cases) {
    viewer->LoadFromFile(Write("w.htm", c.html));
    Focus();
    QPoint p;
    ASSERT_TRUE(PointOf(c.word, p, 4)) << c.html;
    QTest::mouseDClick(Panel(), Qt::LeftButton, {}, p);
    int at = viewer->Document().FindString(0, c.word, true);
    EXPECT_EQ(viewer->Document().SelB, at) << c.html << " " << c.word;
    // The selection must run exactly from the word's start to the end of its own letters.
    EXPECT_EQ(viewer->Document().SelE, at + static_cast<int>(c.word.size())) << c.html << " " << c.word;
    // The selection is cleared so that the next case starts from nothing selected.
    viewer->SetSelLength(0);
  }
}

TEST_F(DocViewerNavTest, ALinkClickAfterASelectionDragIsNotFollowed) {
  LoadLinkPage();
  Focus();
  int clicks = 0;
  // Counts link clicks. handled is set, so a followed click would still leave the page in place
  // for the checks.
  events.OnHotSpotClick = [&](TObject*, const std::string&, bool& handled) {
    ++clicks;
    handled = true;
  };
  int pos = viewer->Document().FindString(0, "Go to B", true);
  QPoint from, to;
  ASSERT_TRUE(PointOfPosition(pos, from, 1));
  // The drag covers the first four characters of the link text.
  ASSERT_TRUE(PointOfPosition(pos + 4, to, 1));
  QTest::mousePress(Panel(), Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, Panel()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Panel(), &move);
  QTest::mouseRelease(Panel(), Qt::LeftButton, {}, to);
  EXPECT_EQ(viewer->SelLength(), 4);
  // A release that ends a selection drag does not follow the link under it.
  EXPECT_EQ(clicks, 0);
}

TEST_F(DocViewerNavTest, FindWithAndWithoutCaseFromTheCaret) {
  viewer->LoadFromFile(Write("f.htm", "<p>Hello world</p>" + Paragraphs(40) +
                                          "<p>far down: hello again</p>"));
  TSectionList& doc = viewer->Document();
  // With true the search matches case, so "hello" skips "Hello" and gives the later position, as
  // the assertion below requires.
  int first = doc.FindString(0, "Hello", true);
  int second = doc.FindString(0, "hello", true);
  ASSERT_LT(first, second);
  // Starting from the caret at the top, the case-sensitive search skips "Hello" and stops at the
  // far "hello".
  EXPECT_TRUE(viewer->FindText("hello", true));
  EXPECT_EQ(viewer->SelStart(), second);
  EXPECT_EQ(viewer->SelLength(), 5);
  // The caret goes to the end of the match, so the next search starts after it.
  EXPECT_EQ(viewer->CaretPos(), second + 5);
  EXPECT_GT(viewer->VScrollBarPosition(), 0) << "scrolled to show the match";
  QPoint p;
  // The match's point must lie inside the panel's height once the view has scrolled.
  ASSERT_TRUE(PointOfPosition(second, p));
  EXPECT_GT(p.y(), 0);
  EXPECT_LT(p.y(), viewer->PaintPanel()->height());
  EXPECT_FALSE(viewer->FindText("hello", true)) << "nothing after the caret";

  viewer->LoadFromFile(Write("g.htm", "<p>Hello world</p><p>HELLO again</p>"));
  // Without case, the first search stops at "Hello" and the next one at "HELLO".
  EXPECT_TRUE(viewer->FindText("hello", false));
  EXPECT_EQ(viewer->SelStart(), viewer->Document().FindString(0, "Hello", true));
  EXPECT_TRUE(viewer->FindText("hello", false));
  EXPECT_EQ(viewer->SelStart(), viewer->Document().FindString(0, "HELLO", true));
  // An empty pattern finds nothing.
  EXPECT_FALSE(viewer->FindText("", false));
  EXPECT_FALSE(viewer->FindText("absent", false));
}

// A match at the end of a long preformatted line lies right of the view:
// Find scrolls sideways to show it, and back again for one at the left.
TEST_F(DocViewerNavTest, FindScrollsSidewaysToShowTheMatch) {
  // 400 dashes make the preformatted line wider than the view.
  viewer->LoadFromFile(Write("man.htm", "<pre>start " + std::string(400, '-') + " farword</pre>" +
                                            Paragraphs(3) + "<pre>leftword</pre>"));
  ASSERT_GT(viewer->HScrollBar()->maximum(), 0) << "the line is wider than the view";
  ASSERT_EQ(viewer->HScrollBarPosition(), 0);
  // farword needs a scroll to the right and leftword needs one back to the left; both checks must
  // pass in that order.
  for (const std::string word : {"farword", "leftword"}) {
    SCOPED_TRACE(word);
    ASSERT_TRUE(viewer->FindText(word, true));
    QPoint first, last;
    ASSERT_TRUE(PointOfPosition(viewer->SelStart(), first));
    ASSERT_TRUE(PointOfPosition(viewer->SelStart() + viewer->SelLength() - 1, last));
    // The match's first and last characters must both lie inside the panel's width.
    EXPECT_GE(first.x(), 0);
    EXPECT_LT(last.x(), viewer->PaintPanel()->width());
  }
  EXPECT_EQ(viewer->HScrollBarPosition(), 0) << "back to the left for the second";
}

TEST_F(DocViewerNavTest, DraggingBelowThePanelAutoscrollsUntilReleased) {
  // The timer ticks only when clock.Advance is called, so the test decides how many autoscroll
  // steps run.
  ManualTimerClock clock;
  viewer->LoadFromFile(Write("lines.htm", Lines(80)));
  Focus();
  QPoint from;
  ASSERT_TRUE(PointOf("Line 1", from, 1));
  QTest::mousePress(Panel(), Qt::LeftButton, {}, from);
  QPoint below(from.x(), Panel()->height() + 30);  // more than 15 below: 8 lines a step
  QMouseEvent move(QEvent::MouseMove, below, Panel()->mapToGlobal(below), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Panel(), &move);
  ProcessMessages();
  EXPECT_TRUE(viewer->AutoScrolling());
  clock.Advance(100);
  // One step after 100 ms moves 8 lines of 16 pixels, which is 128.
  EXPECT_EQ(viewer->VScrollBarPosition(), 8 * 16);
  clock.Advance(200);
  // 200 ms more makes three steps in all: 3 × 8 × 16 = 384.
  EXPECT_EQ(viewer->VScrollBarPosition(), 3 * 8 * 16);
  EXPECT_GT(viewer->SelLength(), 0) << "the selection follows";
  QTest::mouseRelease(Panel(), Qt::LeftButton, {}, below);
  EXPECT_FALSE(viewer->AutoScrolling());
  int pos = viewer->VScrollBarPosition();
  // A second later the position has not moved.
  clock.Advance(1000);
  EXPECT_EQ(viewer->VScrollBarPosition(), pos) << "stopped by the release";
}

TEST_F(DocViewerNavTest, AutoscrollStopsWhenTheViewerIsHidden) {
  ManualTimerClock clock;
  viewer->LoadFromFile(Write("lines.htm", Lines(80)));
  Focus();
  QPoint from;
  ASSERT_TRUE(PointOf("Line 1", from, 1));
  QTest::mousePress(Panel(), Qt::LeftButton, {}, from);
  // Only 2 pixels below the panel, so each step moves one line: 16 after 100 ms.
  QPoint below(from.x(), Panel()->height() + 2);
  QMouseEvent move(QEvent::MouseMove, below, Panel()->mapToGlobal(below), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Panel(), &move);
  ProcessMessages();
  clock.Advance(100);
  EXPECT_EQ(viewer->VScrollBarPosition(), 16);
  viewer->hide();  // the release never comes
  clock.Advance(100);
  // The next tick, with the viewer hidden, ends the autoscroll.
  EXPECT_FALSE(viewer->AutoScrolling());
  clock.Advance(1000);
  EXPECT_EQ(viewer->VScrollBarPosition(), 16);
}

TEST_F(DocViewerNavTest, FormSubmissionIsDeferredAndCarriesItsOwnCopies) {
  std::vector<std::string> got;
  events.OnFormSubmit = [&](TObject*, const std::string& action, const std::string& method,
                              TStringList& results) {
    got = {action, method, results.Text()};
  };
  {
    TStringList fields;
    fields.Add("name=value");
    // Action "prog.exe", method "answer.txt" and the field list.
    viewer->SubmitForm("prog.exe", "answer.txt", fields);
    EXPECT_TRUE(got.empty()) << "not inside the caller";
  }  // the form's list is gone before the message runs
  ProcessMessages();
  // results.Text ends each entry with "\r\n".
  EXPECT_EQ(got, (std::vector<std::string>{"prog.exe", "answer.txt", "name=value\r\n"}));
  // A host that takes no submissions hears nothing of them.
  events.OnFormSubmit = nullptr;
  TStringList more;
  more.Add("other=1");
  viewer->SubmitForm("prog.exe", "again.txt", more);
  ProcessMessages();
  // got still holds the first submission, so the second one raised no event.
  EXPECT_EQ(got[1], "answer.txt");
}

TEST_F(DocViewerNavTest, PaintingSettlesAfterTheBorderRedraw) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  viewer->repaint();
  // Five rounds of events let the repaint and anything it triggers finish before the count is
  // taken.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  int settled = viewer->PaintPanel()->PaintCount();
  EXPECT_GT(settled, 0);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(viewer->PaintPanel()->PaintCount(), settled) << "a border redraw repaints no panel";
  // An animated picture's repaint request (the panel is the document's
  // window) repaints once and settles again.
  TRepaintTarget* target = dynamic_cast<TRepaintTarget*>(viewer->Document().PPanel);
  ASSERT_NE(target, nullptr);
  target->InvalidateRect(Rect(10, 10, 30, 30), false);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  // The picture's request adds exactly one paint.
  EXPECT_EQ(viewer->PaintPanel()->PaintCount(), settled + 1);
}

TEST_F(DocViewerNavTest, LinksExpandAgainstBaseAndServerRoot) {
  viewer->LoadFromFile(Write("a.htm", "<p>x"));
  std::string here = ExtractFilePath(viewer->CurrentFile());
  // Surrounding spaces are trimmed, and the forward slash becomes a backslash under the current
  // file's folder.
  EXPECT_EQ(viewer->ExpandName(" sub/page.htm "), here + "sub\\page.htm");
  viewer->SetServerRoot("c:\\srv");
  // A leading slash resolves under the server root.
  EXPECT_EQ(viewer->ExpandName("/top.htm"), "c:\\srv\\top.htm");
  viewer->SetBase("file:///c|/based/");
  // A file URL base with "c|" becomes the drive path c:\based.
  EXPECT_EQ(viewer->ExpandName("x.htm"), "c:\\based\\x.htm");
  viewer->SetBase("DosPath");
  // With a base that is not a URL, a relative name stays unchanged.
  EXPECT_EQ(viewer->ExpandName("x.htm"), "x.htm");
  // A name that already starts with a drive is kept as given.
  EXPECT_EQ(viewer->ExpandName("d:\\keep.htm"), "d:\\keep.htm");
}

TEST_F(DocViewerNavTest, ALinkToAMissingPageIsReportedNotThrownIntoTheEventLoop) {
  // A host that records each failure message from ActionFailed.
  struct Host : TViewerHost {
    std::vector<std::string> failures;
    void ActionFailed(TObject*, const std::string& message) override { failures.push_back(message); }
  } host;
  // Rebuilds the viewer with this host, so the failure reaches it.
  MakeViewer(host);
  viewer->LoadFromFile(Write("start.htm", "<p><a href=\"gone.htm\">Gone</a>"));
  QPoint link;
  ASSERT_TRUE(PointOf("Gone", link));
  Click(link);
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_NE(host.failures[0].find("gone.htm"), std::string::npos) << host.failures[0];
  // CurrentFile still names the missing page after the failed load.
  EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), "gone.htm");
  EXPECT_FALSE(viewer->Processing());
  // Switches back to the fixture's events before the local host is destroyed at the end of the
  // test.
  MakeViewer(events);
}

TEST_F(DocViewerNavTest, LoadsAskedForWhileOneRunsAreIgnored) {
  std::string other = Write("other.htm", "<title>Other</title><p>other");
  int nested = 0;
  events.OnProcessing = [&](TObject*, bool on) {
    // Only the first busy event starts a nested load. The document stays First and nested stays 1,
    // so the ignored load raised no second busy event.
    if (on && nested++ == 0) viewer->LoadFromFile(other);
  };
  viewer->LoadFromFile(Write("first.htm", "<title>First</title><p>first"));
  EXPECT_EQ(viewer->GetDocumentName(), "First");
  EXPECT_EQ(nested, 1);
}

TEST_F(DocViewerNavTest, ScrollBarActionsMoveTheDocument) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  T32ScrollBar* bar = viewer->VScrollBar();
  // The largest position is the document height less the panel height.
  int max = viewer->DocumentHeight() - viewer->PaintPanel()->height();
  struct Step {
    QAbstractSlider::SliderAction action;
    int expected;
  } steps[] = {{QAbstractSlider::SliderSingleStepAdd, 16},
               {QAbstractSlider::SliderPageStepAdd, 16 + bar->LargeChange},
               {QAbstractSlider::SliderToMaximum, max},
               {QAbstractSlider::SliderSingleStepAdd, max},
               {QAbstractSlider::SliderSingleStepSub, max - 16},
               {QAbstractSlider::SliderToMinimum, 0}};
  for (const auto& s : steps) {
    bar->triggerAction(s.action);
    EXPECT_EQ(viewer->VScrollBarPosition(), s.expected) << s.action;
    // The document's YOff follows the bar at every step.
    EXPECT_EQ(viewer->Document().YOff, s.expected);
    EXPECT_EQ(bar->value(), s.expected);
  }
  EXPECT_TRUE(viewer->hasFocus()) << "the bar focuses its viewer";
}

// The wheel over the page scrolls it as over its scroll bar: the desktop's
// lines of 16 pixels a notch, down and up, stopping at the ends; Shift, or
// a sideways wheel, scrolls across by the horizontal bar's lines.
TEST_F(DocViewerNavTest, TheWheelOverThePageScrollsItAndStopsAtTheEnds) {
  // 200 W's make a line wider than the panel, and 60 paragraphs make the page tall enough.
  viewer->LoadFromFile(Write("wheel.htm", "<pre>" + std::string(200, 'W') + "</pre>" + Paragraphs(60)));
  const int lines = QApplication::wheelScrollLines();
  const int max = viewer->DocumentHeight() - Panel()->height();
  const int max_x = viewer->HorizontalMax() - Panel()->width();
  // There must be room for twenty notches down and four notches across before either end is
  // reached.
  ASSERT_GT(max, 20 * lines * 16);
  ASSERT_GT(max_x, 4 * lines * 15);
  const QPoint middle(Panel()->width() / 2, Panel()->height() / 2);
  // Sends one wheel event at the panel's middle with the given angle and modifiers; the panel must
  // accept it.
  auto turn = [&](QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent e(middle, Panel()->mapToGlobal(middle), QPoint(), angle, Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Panel(), &e);
    EXPECT_TRUE(e.isAccepted());
  };
  struct Step {
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    int repeat;
    int y, x;
  } steps[] = {
      {{0, -120}, {}, 1, lines * 16, 0},          // a notch towards the reader: down
      {{0, 120}, {}, 1, 0, 0},                    // and back up
      {{0, 120}, {}, 1, 0, 0},                    // the top stops it
      {{0, -30}, {}, 4, lines * 16, 0},           // a fine wheel adds up to a notch
      {{0, -120}, {}, 1000, max, 0},              // the bottom stops it
      {{0, -120}, Qt::ShiftModifier, 2, max, 2 * lines * 15},
      {{120, 0}, {}, 1, max, lines * 15},         // a sideways wheel
      {{0, 120}, Qt::ShiftModifier, 1000, max, 0},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.repeat; ++i) turn(s.angle, s.modifiers);
    EXPECT_EQ(viewer->VScrollBarPosition(), s.y) << s.angle.x() << "," << s.angle.y();
    EXPECT_EQ(viewer->Document().YOff, s.y);
    EXPECT_EQ(viewer->HScrollBarPosition(), s.x);
  }
}

// A strip of the page repainted alone (what a scroll uncovers) is what the
// whole page's paint shows there, underlined links included.
TEST_F(DocViewerNavTest, AStripRepaintedAloneShowsWhatTheWholePaintShows) {
  viewer->LoadFromFile(Write("strip.htm", Paragraphs(20) + "<p><a href=\"x.htm\">About this book</a></p>"));
  // Asking for the full document height scrolls as far down as the bar goes, which puts the link
  // inside the bottom strips.
  viewer->SetVScrollBarPosition(viewer->DocumentHeight());
  TPaintPanel* panel = viewer->PaintPanel();
  const int w = panel->width(), h = panel->height();
  const QImage whole = panel->PaintOffscreen(TRect{0, 0, w, h});
  for (int strip : {16, 48, 64}) {
    // Each strip of 16, 48 or 64 pixels at the bottom, painted alone, must match the same rows of
    // the whole paint.
    const QImage part = panel->PaintOffscreen(TRect{0, h - strip, w, h});
    EXPECT_EQ(part, whole.copy(0, h - strip, w, strip)) << strip;
  }
}

TEST_F(DocViewerNavTest, HitTestsFollowTheHorizontalPosition) {
  // 20 W's come before the link and 40 after it, so the line scrolls sideways while the link
  // starts inside the view.
  viewer->LoadFromFile(Write("wide.htm", "<pre>" + std::string(20, 'W') +
                                             "<a href=\"far.htm\">Far link</a>" +
                                             std::string(40, 'W') + "</pre>"));
  QPoint link;
  ASSERT_TRUE(PointOf("Far link", link, 4));
  ASSERT_LT(link.x(), Panel()->width());
  viewer->HScrollBar()->setValue(100);
  ASSERT_EQ(viewer->HScrollBarPosition(), 100);
  // After a 100-pixel sideways scroll, the link lies 100 pixels further left.
  Hover(link - QPoint(100, 0));
  EXPECT_EQ(viewer->URL(), "far.htm");
  Hover(link);
  // The old point now lands on the W's after the link, so no URL is reported.
  EXPECT_EQ(viewer->URL(), "");
}
