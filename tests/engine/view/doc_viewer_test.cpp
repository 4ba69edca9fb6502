// The viewer control: loading from files and memory, layout and scroll
// ranges, double-buffered painting after scrolling, keys, properties and
// what failures leave behind.
#include <QScrollBar>

#include "engine/document/doc_position.h"
#include "engine/images/image_cache.h"
#include "engine/markup/viewer_host.h"
#include "platform/core/exceptions.h"
#include "platform/core/stream.h"
#include "platform/gui/graphics_errors.h"
#include "platform/gui/screen.h"
#include "tests/engine/doc_viewer_test_util.h"

TEST_F(DocViewerTest, StartsEmptyWithItsDefaults) {
  EXPECT_EQ(viewer->Document().Count(), 0);
  EXPECT_FALSE(viewer->VScrollBar()->isVisible());
  EXPECT_FALSE(viewer->HScrollBar()->isVisible());
  EXPECT_EQ(viewer->Position(), 0);
  EXPECT_EQ(viewer->DefFontName(), "Times New Roman");
  EXPECT_EQ(viewer->DefPreFontName(), "Courier New");
  EXPECT_EQ(viewer->DefFontSize(), 12);
  EXPECT_EQ(viewer->MarginWidth(), 10);
  EXPECT_EQ(viewer->MarginHeight(), 5);
  EXPECT_EQ(viewer->ScrollBars(), TScrollStyle::ssBoth);
  EXPECT_EQ(viewer->ImageCacheCount(), 5);
  // The panel sits one pixel inside the viewer on every side, so with no bars it gets the whole
  // inner area: 318 = 320 - 2 wide and 198 high.
  EXPECT_EQ(viewer->PaintPanel()->geometry(), QRect(1, 1, 318, 198));
}

TEST_F(DocViewerTest, LongPageShowsTheVerticalBarWithTheDocumentRange) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  auto* vbar = viewer->VScrollBar();
  EXPECT_TRUE(vbar->isVisible());
  EXPECT_FALSE(viewer->HScrollBar()->isVisible());
  int panel_h = viewer->PaintPanel()->height();
  EXPECT_EQ(panel_h, 198);
  // Width is the viewer's 320 less 16 for the vertical bar and 2 for the border, giving 302.
  EXPECT_EQ(viewer->PaintPanel()->width(), 320 - 16 - 2);
  EXPECT_GT(viewer->DocumentHeight(), 4 * panel_h);
  // Max holds the whole document height, while QScrollBar's maximum is the last scroll position.
  // For a 2,000-pixel document that is 2000 - 198 = 1802. Page is one more than the panel height,
  // and a large step is the panel height less 16.
  EXPECT_EQ(vbar->Max(), viewer->DocumentHeight());
  EXPECT_EQ(vbar->Page(), panel_h + 1);
  EXPECT_EQ(vbar->maximum(), viewer->DocumentHeight() - panel_h);
  EXPECT_EQ(vbar->LargeChange, panel_h - 16);
  // Positions beyond the end are clamped.
  viewer->SetVScrollBarPosition(1 << 30);
  // A position past the end is clamped to the last one, DocumentHeight - 198, and is never
  // rejected.
  EXPECT_EQ(viewer->VScrollBarPosition(), viewer->DocumentHeight() - panel_h);
  // A negative position clamps to the top.
  viewer->SetVScrollBarPosition(-50);
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
}

TEST_F(DocViewerTest, ShortPageHasNoBarsAndAWideLineTheHorizontalOne) {
  viewer->LoadFromFile(Write("short.htm", Paragraphs(2)));
  EXPECT_FALSE(viewer->VScrollBar()->isVisible());
  EXPECT_FALSE(viewer->HScrollBar()->isVisible());
  // A 120-character preformatted line cannot wrap, so only the horizontal bar should appear.
  std::string wide = "<pre>" + std::string(120, 'W') + "</pre>";
  viewer->LoadFromFile(Write("wide.htm", wide));
  EXPECT_TRUE(viewer->HScrollBar()->isVisible());
  // The horizontal bar takes 16 pixels off the panel height (198 - 16 = 182), and the vertical bar
  // stays hidden.
  EXPECT_EQ(viewer->PaintPanel()->height(), 198 - 16);
  // The horizontal range adds MarginWidth (10) on both sides of the widest laid-out line.
  EXPECT_EQ(viewer->HorizontalMax(), 2 * 10 + viewer->MaxDocumentWidth());
  // At the bar's maximum, the right edge of that range meets the panel's right edge.
  EXPECT_EQ(viewer->HScrollBar()->maximum(), viewer->HorizontalMax() - viewer->PaintPanel()->width());
}

// A preformatted line far wider than 2,000 pixels can be scrolled to its
// end, and its last word is drawn there.
TEST_F(DocViewerTest, ContentWiderThan2000PixelsIsReachable) {
  std::string line;
  // 500 words joined by spaces inside one pre block, so the line runs well past 10,000 pixels.
  for (int i = 0; i < 500; ++i) line += "word" + std::to_string(i) + " ";
  line += "LASTWORD";
  viewer->LoadFromFile(Write("wide.htm", "<body bgcolor=\"#FFFFFF\" text=\"#000000\"><pre>" + line + "</pre>"));
  ASSERT_GT(viewer->MaxDocumentWidth(), 10000);
  EXPECT_EQ(viewer->HorizontalMax(), 2 * 10 + viewer->MaxDocumentWidth());
  QScrollBar* bar = viewer->HScrollBar();
  EXPECT_EQ(bar->maximum(), viewer->HorizontalMax() - viewer->PaintPanel()->width());
  // Scrolls to the far end, then processEvents lets the viewer handle the change before the word's
  // point is read.
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  QPoint p;
  ASSERT_TRUE(PointOf("LASTWORD", p));
  // The word lies inside the panel and is drawn.
  int x = p.x();  // drawn X: the scroll position is in it
  EXPECT_GE(x, 0);
  // 30 pixels are allowed for the word's width, and the whole word must lie inside the panel.
  EXPECT_LT(x + 30, Panel()->width());
  // A 30 x 12 box around the word's baseline row must hold dark pixels, so the word is actually
  // painted at that position.
  EXPECT_TRUE(AnyDark(Shot(), QRect(x, p.y() - 6, 30, 12)));
}

TEST_F(DocViewerTest, VerticalLayoutsAddTheMarginHeightTwice) {
  struct Case {
    TScrollStyle style;
    int margins;
  } cases[] = {{TScrollStyle::ssBoth, 2}, {TScrollStyle::ssVertical, 2},
               {TScrollStyle::ssHorizontal, 1}, {TScrollStyle::ssNone, 1}};
  viewer->LoadFromFile(Write("one.htm", "<p>Short"));
  viewer->SetScrollBars(TScrollStyle::ssBoth);
  // Measured under ssBoth, where the height includes two margin heights. With DocumentHeight 40
  // and MarginHeight 5, content is 30, and ssNone should then give 35.
  int content = viewer->DocumentHeight() - 2 * viewer->MarginHeight();
  for (const auto& c : cases) {
    viewer->SetScrollBars(c.style);
    // A failure prints the style as its integer value.
    EXPECT_EQ(viewer->DocumentHeight(), content + c.margins * viewer->MarginHeight())
        << static_cast<int>(c.style);
  }
}

TEST_F(DocViewerTest, PaintedTextMovesWithTheScrollPosition) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  QImage before = Shot();
  QPoint p;
  ASSERT_TRUE(PointOf("Para 3", p, 0));
  EXPECT_TRUE(AnyDark(before, QRect(p.x(), p.y() - 6, 30, 14))) << "text where layout put it";
  // The pixel at (300, 2) shows the white page background, above any text.
  EXPECT_EQ(before.pixel(300, 2), qRgb(255, 255, 255)) << "the page's background";

  viewer->SetVScrollBarPosition(60);
  ASSERT_EQ(viewer->VScrollBarPosition(), 60);
  // Setting the bar position also moves the document's YOff, which painting uses.
  ASSERT_EQ(viewer->Document().YOff, 60);
  QImage after = Shot();
  int same = 0;
  // Row y of the new picture must equal row y + 60 of the old one. With a 198-row panel, the first
  // 138 rows are compared.
  for (int y = 0; y + 60 < before.height(); ++y) {
    bool row_equal = true;
    for (int x = 0; x < before.width() && row_equal; ++x)
      row_equal = before.pixel(x, y + 60) == after.pixel(x, y);
    same += row_equal;
  }
  // Every compared row must match; the bottom 60 rows are newly exposed and are not checked.
  EXPECT_EQ(same, before.height() - 60) << "every row moved up by the scroll distance";
  QPoint q;
  ASSERT_TRUE(PointOf("Para 3", q, 0));
  // The laid-out point of the same text also moves up by exactly the scroll distance.
  EXPECT_EQ(q.y(), p.y() - 60);
}

TEST_F(DocViewerTest, HorizontalScrollMovesTheTextLeftAndTellsTheHost) {
  // A host that only counts HorizontalScroll notifications.
  struct Host : TViewerHost {
    int scrolls = 0;
    void HorizontalScroll(TObject*) override { ++scrolls; }
  } host;
  // Rebuilds the fixture's viewer on this local host. The viewer is put back on the usual host at
  // the end, before the host goes out of scope.
  MakeViewer(host);
  // 100 wide characters followed by a bar character make a line wider than the panel.
  viewer->LoadFromFile(Write("wide.htm", "<body bgcolor=white text=black><pre>" +
                                             std::string(100, 'W') + "|</pre>"));
  QImage before = Shot();
  viewer->HScrollBar()->setValue(40);
  EXPECT_EQ(viewer->HScrollBarPosition(), 40);
  // One notification per horizontal bar change.
  EXPECT_EQ(host.scrolls, 1);
  QImage after = Shot();
  // Only the top quarter of the picture is compared, where the first line's rows lie.
  int y = before.height() / 4;  // rows of the first line lie in the top quarter
  int differing = 0;
  for (int row = 0; row < y; ++row)
    for (int x = 0; x + 40 < before.width(); ++x)
      differing += before.pixel(x + 40, row) != after.pixel(x, row);
  EXPECT_EQ(differing, 0);
  // Vertical scrolling makes no call.
  viewer->SetVScrollBarPosition(5);
  // The count stays at 1 after a vertical scroll.
  EXPECT_EQ(host.scrolls, 1);
  // Restores the fixture's usual host so the local one is not referenced after the test.
  MakeViewer(events);
}

TEST_F(DocViewerTest, KeysScrollByLinePageAndToTheEnds) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  Focus();
  // The end position is the document height less the panel height.
  int max = viewer->DocumentHeight() - viewer->PaintPanel()->height();
  // With the vertical bar shown, the panel is 198 high, so the large step is 198 - 16 = 182 and
  // PageDown from 16 lands on 198.
  int large = viewer->VScrollBar()->LargeChange;
  struct Step {
    int key;
    int expected;
  } steps[] = {{Qt::Key_Down, 16},         {Qt::Key_Down, 32},   {Qt::Key_Up, 16},
               {Qt::Key_PageDown, 16 + large}, {Qt::Key_End, max}, {Qt::Key_Down, max},
               {Qt::Key_PageUp, max - large},  {Qt::Key_Home, 0},  {Qt::Key_Up, 0}};
  // Down and Up move 16 pixels each. Down at the end and Up at the top leave the position
  // unchanged, and End and Home jump to the two ends.
  for (const auto& s : steps) {
    QTest::keyClick(viewer, static_cast<Qt::Key>(s.key));
    EXPECT_EQ(viewer->VScrollBarPosition(), s.expected) << s.key;
    // YOff must follow the bar after every key.
    EXPECT_EQ(viewer->Document().YOff, s.expected);
  }
}

TEST_F(DocViewerTest, MemorySourcesLoadWithTitleAndLeaveNoFileName) {
  viewer->LoadFromFile(Write("a.htm", "<title>A</title><p>From file"));
  // A file load records its file name.
  EXPECT_FALSE(viewer->CurrentFile().empty());
  TStringList strings;
  strings.Add("<title>Strings</title><p>one <b>two</b>");
  // Parsed as markup: the title names the document and the file name is cleared.
  viewer->LoadStrings(strings);
  EXPECT_EQ(viewer->GetDocumentName(), "Strings");
  EXPECT_TRUE(viewer->CurrentFile().empty());
  // The bold tags disappear, so the text reads "one two".
  EXPECT_GE(viewer->Document().FindString(0, "one two", true), 0);

  viewer->LoadStringsOfType(strings, 1);  // plain text: the markup as it stands
  EXPECT_GE(viewer->Document().FindString(0, "<b>two</b>", true), 0);
  viewer->LoadStringsOfType(strings, 7);
  EXPECT_EQ(viewer->Document().FindString(0, "one", true), -1);

  std::string html = "<title>Buffer</title><base href=\"c:\\docs\\\" target=\"right\"><p>buffered";
  // A buffer load also reads base and its target from the markup.
  viewer->LoadFromBuffer(html.data(), static_cast<int>(html.size()));
  EXPECT_EQ(viewer->GetDocumentName(), "Buffer");
  EXPECT_EQ(viewer->Base(), "c:\\docs\\");
  EXPECT_EQ(viewer->BaseTarget(), "right");

  TMemoryStream stream;
  std::string s = "<title>Stream</title><p>streamed text";
  stream.Write(s.data(), static_cast<int64_t>(s.size()));
  // A stream load parses like the others and starts at the top.
  viewer->LoadFromStream(stream);
  EXPECT_EQ(viewer->GetDocumentName(), "Stream");
  EXPECT_GE(viewer->Document().FindString(0, "streamed", true), 0);
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
}

TEST_F(DocViewerTest, HostBaseStandsWhenTheDocumentHasNone) {
  // A base set by the host is kept after a load whose document declares none.
  viewer->SetBase("c:\\host\\");
  viewer->LoadFromFile(Write("nobase.htm", "<p>x"));
  EXPECT_EQ(viewer->Base(), "c:\\host\\");
  viewer->LoadFromFile(Write("base.htm", "<base href=\"c:\\own\\\"><p>x"));
  // A document's own base tag replaces the host's.
  EXPECT_EQ(viewer->Base(), "c:\\own\\");
}

TEST_F(DocViewerTest, TextAndImageFilesLoadAsTheirKind) {
  // A text file keeps its markup characters as literal text.
  viewer->LoadTextFile(Write("notes.txt", "<p>not markup\r\nsecond line"));
  EXPECT_EQ(viewer->DocumentKind(), dkText);
  EXPECT_GE(viewer->Document().FindString(0, "<p>not markup", true), 0);
  // A file holding only a GIF signature still loads as an image, and its name becomes the current
  // file.
  viewer->LoadImageFile(Write("pic.gif", "GIF89a"));
  EXPECT_EQ(viewer->DocumentKind(), dkImage);
  EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), "pic.gif");
}

TEST_F(DocViewerTest, SameFileKeepsItsPositionAndANewFileStartsAtTheTop) {
  std::string a = Write("a.htm", Paragraphs(40));
  std::string b = Write("b.htm", Paragraphs(40));
  viewer->LoadFromFile(a);
  viewer->SetVScrollBarPosition(100);
  // Reloading the same file keeps the scroll position at 100.
  viewer->LoadFromFile(a);
  EXPECT_EQ(viewer->VScrollBarPosition(), 100);
  // A different file resets the scroll position to the top.
  viewer->LoadFromFile(b);
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
}

TEST_F(DocViewerTest, AFailedLoadReportsAfterBringingTheStateUpToDate) {
  std::vector<bool> processing;
  // Records each processing start (true) and end (false).
  events.OnProcessing = [&](TObject*, bool on) { processing.push_back(on); };
  TCursor before = ScreenCursor();
  std::string missing = dir.Path() + "/missing.htm";
  EXPECT_THROW(viewer->LoadFromFile(missing), Exception);
  // After a failed load the viewer still names the file it tried.
  EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), "missing.htm");
  EXPECT_FALSE(viewer->Processing());
  EXPECT_EQ(ScreenCursor(), before);
  // Exactly one start and one end are reported, and the cursor is restored even though the load
  // threw.
  EXPECT_EQ(processing, (std::vector<bool>{true, false}));
  // An open comment keeps the text before it.
  EXPECT_THROW(viewer->LoadFromFile(Write("open.htm", "<p>kept text</p><p>more<!-- never closed")), Exception);
  // Text parsed before the unclosed comment stays in the document.
  EXPECT_GE(viewer->Document().FindString(0, "kept text", true), 0);
  // A height above the two margins means that text was also laid out.
  EXPECT_GT(viewer->DocumentHeight(), 2 * viewer->MarginHeight());
}

// A page cut at a cap of the document is no failed load: it is shown as far
// as it was built, with its notice at the end, from a file and from memory.
TEST_F(DocViewerTest, APageCutAtACapIsShownWithItsNotice) {
  std::string html = "<title>Long</title><p>first";
  // A title, one paragraph and 200 more, far past a cap of 50 sections.
  for (int i = 0; i < 200; ++i) html += "<p>line " + std::to_string(i);
  const std::string file = Write("long.htm", html);
  for (int from_memory = 0; from_memory < 2; ++from_memory) {
    SCOPED_TRACE(from_memory ? "memory" : "file");
    // Set before each load, so the file and the buffer face the same cap.
    viewer->Document().SectionLimit = 50;
    if (from_memory)
      EXPECT_NO_THROW(viewer->LoadFromBuffer(html.data(), static_cast<int>(html.size())));
    else
      EXPECT_NO_THROW(viewer->LoadFromFile(file));
    // The cut is flagged rather than thrown.
    EXPECT_TRUE(viewer->Document().Truncated);
    EXPECT_EQ(viewer->GetDocumentName(), "Long");
    EXPECT_GE(viewer->Document().FindString(0, "first", true), 0);
    // The notice text is present in the document.
    EXPECT_GE(viewer->Document().FindString(0, "left out", true), 0);
    EXPECT_FALSE(viewer->Processing());
  }
}

TEST_F(DocViewerTest, ResizingRelaysOutOnlyForANewWidth) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  int count = 0;
  // Each processing start is counted as one relayout.
  events.OnProcessing = [&](TObject*, bool on) { count += on; };
  viewer->resize(320, 150);
  QApplication::processEvents();
  EXPECT_EQ(count, 0) << "height change: bars only";
  // Only the bar range follows the new height: 150 less the 2-pixel border leaves 148.
  EXPECT_EQ(viewer->VScrollBar()->maximum(), viewer->DocumentHeight() - 148);
  viewer->resize(250, 150);
  QApplication::processEvents();
  // A new width relays out exactly once.
  EXPECT_EQ(count, 1);
  viewer->SetVScrollBarPosition(1 << 20);
  viewer->resize(250, 2000);  // taller than the document: back to the top
  QApplication::processEvents();
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
  // When the panel is taller than the document, the vertical bar is hidden.
  EXPECT_FALSE(viewer->VScrollBar()->isVisible());
}

// Each viewer has an image cache of its own, with its own limit: another
// viewer switching its cache off leaves this one's pictures cached.
TEST_F(DocViewerTest, EachViewerHasAnImageCacheOfItsOwn) {
  QImage pic(8, 8, QImage::Format_RGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(QString::fromStdString(dir.Path() + "/pic.bmp")));
  viewer->SetViewImages(true);
  viewer->LoadFromFile(Write("pic.htm", "<img src=pic.bmp><p>Picture"));
  // The picture's image is held in this viewer's cache.
  ASSERT_EQ(viewer->Images().Count(), 1);
  // A second viewer on the same host.
  TDocViewer other(nullptr, events);
  EXPECT_NE(&other.Images(), &viewer->Images());
  other.SetImageCacheCount(0);
  // Switching the other viewer's cache off leaves this cache's limit at 5.
  EXPECT_EQ(viewer->Images().CacheCount(), 5);
  viewer->LoadFromFile(Write("text.htm", Paragraphs(2)));
  EXPECT_EQ(viewer->Images().Count(), 1) << "unused, the picture stays for five more pages";
}

TEST_F(DocViewerTest, PropertySettersKeepTheirRanges) {
  viewer->SetImageCacheCount(50);
  // 50 clamps to 20, and the cache itself takes the new limit.
  EXPECT_EQ(viewer->ImageCacheCount(), 20);
  EXPECT_EQ(viewer->Images().CacheCount(), 20);
  viewer->SetImageCacheCount(-3);
  // -3 clamps to 0.
  EXPECT_EQ(viewer->ImageCacheCount(), 0);
  viewer->SetMarginWidth(51);
  // 51 is rejected outright and the width stays 10, rather than being clamped.
  EXPECT_EQ(viewer->MarginWidth(), 10);
  viewer->SetMarginHeight(-1);
  // -1 is rejected and the height stays 5.
  EXPECT_EQ(viewer->MarginHeight(), 5);
  viewer->SetDefFontSize(3);
  // Sizes below 6 are raised to 6.
  EXPECT_EQ(viewer->DefFontSize(), 6);
  viewer->SetDefFontName(std::string(40, 'x'));
  // A 40-character name is cut to 31 characters.
  EXPECT_EQ(viewer->DefFontName().size(), 31u);
  viewer->SetServerRoot("  c:\\root\\ \t");
  // Surrounding whitespace and a trailing backslash are removed.
  EXPECT_EQ(viewer->ServerRoot(), "c:\\root");
  viewer->SetHistoryMaxCount(-2);
  // A negative history count clamps to 0.
  EXPECT_EQ(viewer->HistoryMaxCount(), 0);
  // The settings as one value keep the same ranges.
  TViewerSettings s = viewer->Settings();
  s.ImageCacheCount = 60;
  s.DefFontSize = 2;
  s.DefFontName = std::string(40, 'y');
  s.ServerRoot = " c:\\srv\\";
  s.PrintMarginRight = 1.5;
  // SetSettings runs each field through the same rules as its own setter, and passes fields
  // without a rule, like a print margin, through unchanged.
  viewer->SetSettings(s);
  const TViewerSettings& now = viewer->Settings();
  EXPECT_EQ(now.ImageCacheCount, 20);
  EXPECT_EQ(viewer->Images().CacheCount(), 20);
  EXPECT_EQ(now.DefFontSize, 6);
  EXPECT_EQ(now.DefFontName, std::string(31, 'y'));
  EXPECT_EQ(now.ServerRoot, "c:\\srv");
  EXPECT_DOUBLE_EQ(now.PrintMarginRight, 1.5);
  // Restores the default cache limit.
  viewer->SetImageCacheCount(5);
}

TEST_F(DocViewerTest, MarginAndFontChangesRelayoutKeepingThePosition) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(60)));
  viewer->SetVScrollBarPosition(300);
  // Position packs a section and an offset into one value; Unpack splits them again.
  TDocPosition before = TDocPosition::Unpack(viewer->Position());
  viewer->SetMarginWidth(30);
  // A relayout for new margins keeps the same section at the top.
  EXPECT_EQ(TDocPosition::Unpack(viewer->Position()).Section, before.Section);
  int height = viewer->DocumentHeight();
  viewer->SetDefFontSize(20);
  // A larger default font makes a taller document.
  EXPECT_GT(viewer->DocumentHeight(), height);
}

TEST_F(DocViewerTest, PositionCodesRoundTrip) {
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  viewer->SetVScrollBarPosition(257);
  int64_t pos = viewer->Position();
  TDocPosition p = TDocPosition::Unpack(pos);
  // The section's top plus the offset gives back the scroll position of 257.
  EXPECT_EQ(viewer->Document().GetSectionTop(p.Section) + p.Offset, 257);
  viewer->SetVScrollBarPosition(0);
  viewer->SetPosition(pos);
  EXPECT_EQ(viewer->VScrollBarPosition(), 257);
  viewer->SetPosition(TDocPosition{100000, 0}.Pack());  // no such section: nothing
  // An unknown section leaves the position where it was.
  EXPECT_EQ(viewer->VScrollBarPosition(), 257);
}

TEST_F(DocViewerTest, ClearEmptiesTheDocumentButKeepsTheFileName) {
  int stops = 0;
  events.OnSoundRequest = [&](TObject*, const std::string& src, int, bool terminate) {
    // Counts requests that carry an empty source and the terminate flag, which means stopping the
    // sound.
    stops += src.empty() && terminate;
  };
  viewer->LoadFromFile(Write("long.htm", "<title>T</title>" + Paragraphs(40)));
  int stops_after_load = stops;
  EXPECT_EQ(stops_after_load, 1) << "an HTML load stops the playing sound";
  viewer->SetVScrollBarPosition(80);
  viewer->Clear();
  // Clear sends a second stop request.
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(viewer->Document().Count(), 0);
  EXPECT_EQ(viewer->GetDocumentName(), "");
  EXPECT_FALSE(viewer->VScrollBar()->isVisible());
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
  // The current file name survives Clear.
  EXPECT_EQ(ExtractFileName(viewer->CurrentFile()), "long.htm");
}

TEST_F(DocViewerTest, BackgroundPictureTilesAlignedToTheDocument) {
  TBitmap tile(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.SetPixel(x, y, (x == 0 && y == 0) ? clBlack : clRed);
  tile.SaveToFile(dir.Path() + "/bg.bmp");
  viewer->SetViewImages(true);
  viewer->LoadFromFile(Write("bg.htm", "<body background=\"bg.bmp\">" + Paragraphs(40)));
  ASSERT_NE(viewer->Document().GetBackgroundBitmap(), nullptr);
  QImage img = Shot();
  EXPECT_EQ(img.pixel(300, 1), qRgb(255, 0, 0));
  // 296 is 37 x 8, so a tile starts at x = 296 on row 0.
  EXPECT_EQ(img.pixel(296, 0), qRgb(0, 0, 0)) << "tiles start at the document's origin";
  viewer->SetVScrollBarPosition(3);
  img = Shot();
  // Scrolled by 3, the black pixel at document row 8 shows on panel row 8 - 3 = 5.
  EXPECT_EQ(img.pixel(296, 5), qRgb(0, 0, 0)) << "and scroll with it";
  // Panel row 0 is now document row 3, which is red.
  EXPECT_EQ(img.pixel(296, 0), qRgb(255, 0, 0));
}

TEST_F(DocViewerTest, ExpandFileNameGivesTheStoredForm) {
  struct Case {
    std::string in, out;
  } cases[] = {{"/tmp/A/b.htm", "c:\\tmp\\a\\b.htm"},
               {"c:\\x\\y\\..\\z.htm", "c:\\x\\z.htm"},
               {"D:/One/./two.htm", "d:\\one\\two.htm"},
               {"c:\\..\\..\\top.htm", "c:\\top.htm"}};
  for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
  // A relative name resolves against the current directory.
  EXPECT_EQ(ExpandFileName("rel.htm"), ExpandFileName(GetCurrentDir() + "/rel.htm"));
}

// The tags reach the host of the viewer that reads them, named by that
// viewer, and no other host: a viewer made with another host (an about box
// or a search window beside the main window) never reaches it, nor does one
// whose host reads the tags as the engine does.
TEST_F(DocViewerTest, MetaAndBackgroundSoundTagsGoToTheViewersOwnHost) {
  struct Host : TViewerHost {
    std::vector<std::string> meta, sound;
    // Returning true makes the viewer pass tag text to this host.
    bool TakesTagText() const override { return true; }
    std::vector<TObject*> meta_from, sound_from;
    void MetaTag(TObject* v, const std::string& t) override {
      meta.push_back(t);
      meta_from.push_back(v);
    }
    void BackgroundSoundTag(TObject* v, const std::string& t) override {
      sound.push_back(t);
      sound_from.push_back(v);
    }
  } host;
  std::string page = Write("m.htm",
      "<meta http-equiv=\"refresh\" content=\"5; url=next.htm\"><bgsound src=\"tune.wav\"><p>x");
  MakeViewer(host);
  viewer->LoadFromFile(page);
  // A second viewer of the same host names itself.
  TDocViewer other(nullptr, host);
  // The second viewer reports through the same host, once for the file load and once for the
  // buffer load.
  other.LoadFromFile(page);
  const std::string html = "<meta name=\"keywords\" content=\"k\"><bgsound src=\"mem.wav\">";
  other.LoadFromBuffer(html.data(), static_cast<int>(html.size()));
  Host elsewhere;
  // A viewer on a different host reports only to that host, naming itself.
  TDocViewer about(nullptr, elsewhere);
  about.LoadFromFile(page);
  TViewerHost engine_reads_them;
  // A plain host takes no tag text, so nothing from this viewer reaches either recording host.
  TDocViewer without(nullptr, engine_reads_them);
  without.LoadFromFile(page);
  ASSERT_EQ(host.meta.size(), 3u);
  EXPECT_NE(host.meta[0].find("refresh"), std::string::npos);
  // Three reports in load order, each naming the viewer that read the tag.
  EXPECT_EQ(host.meta_from, (std::vector<TObject*>{viewer, &other, &other}));
  ASSERT_EQ(host.sound.size(), 3u);
  EXPECT_NE(host.sound[0].find("tune.wav"), std::string::npos);
  EXPECT_NE(host.sound[2].find("mem.wav"), std::string::npos);
  EXPECT_EQ(host.sound_from, (std::vector<TObject*>{viewer, &other, &other}));
  EXPECT_EQ(elsewhere.meta_from, std::vector<TObject*>{&about});
  EXPECT_EQ(elsewhere.sound_from, std::vector<TObject*>{&about});
  MakeViewer(events);
}

TEST_F(DocViewerTest, BorderFollowsTheStyleAndTheFocus) {
  viewer->LoadFromFile(Write("b.htm", Paragraphs(2)));
  auto border = [&] {
    QApplication::processEvents();
    // Reads a pixel on the left border after pending events repaint it.
    return viewer->grab().toImage().pixel(0, 100);
  };
  const QRgb text = ToQColor(clBtnText).rgb(), page = qRgb(255, 255, 255);
  viewer->clearFocus();
  // The default style draws the page colour when the viewer has no focus.
  EXPECT_EQ(border(), page) << "focused style without the focus: the page colour";
  viewer->setFocus();
  EXPECT_EQ(border(), text);
  // htSingle draws the border in the text colour with or without focus.
  viewer->SetBorderStyle(THTMLBorderStyle::htSingle);
  viewer->clearFocus();
  EXPECT_EQ(border(), text);
  viewer->SetBorderStyle(THTMLBorderStyle::htNone);
  // With htNone the panel starts at the viewer's corner.
  EXPECT_EQ(viewer->PaintPanel()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(border(), page) << "the panel reaches the edge";
}

TEST_F(DocViewerTest, DefaultBackgroundAndImagesOffShowThePlainColour) {
  viewer->SetDefBackground(clYellow);
  viewer->LoadFromFile(Write("plain.htm", "<p>x"));
  // With no body colour, the default background fills the page.
  EXPECT_EQ(Shot().pixel(300, 150), qRgb(255, 255, 0));
  TBitmap tile(4, 4);
  tile.Canvas().Brush().SetColor(clRed);
  tile.Canvas().FillRect(Rect(0, 0, 4, 4));
  tile.SaveToFile(dir.Path() + "/red.bmp");
  viewer->SetViewImages(true);
  viewer->LoadFromFile(Write("bg.htm", "<body background=\"red.bmp\"><p>x"));
  EXPECT_EQ(Shot().pixel(300, 150), qRgb(255, 0, 0));
  viewer->SetViewImages(false);
  // Turning images off shows the plain default colour again without a reload.
  EXPECT_EQ(Shot().pixel(300, 150), qRgb(255, 255, 0));
}

TEST_F(DocViewerTest, WithoutScrollBarsTheLongPageUsesTheWholeWidth) {
  viewer->SetScrollBars(TScrollStyle::ssNone);
  viewer->LoadFromFile(Write("long.htm", Paragraphs(40)));
  EXPECT_FALSE(viewer->VScrollBar()->isVisible());
  // With no bars, the long page keeps the full 318-pixel width.
  EXPECT_EQ(viewer->PaintPanel()->width(), 318);
  viewer->SetVScrollBarPosition(100);  // still scrolls from the program
  EXPECT_EQ(viewer->Document().YOff, 100);
}

TEST_F(DocViewerTest, NoOffscreenBitmapMeansOutOfResources) {
  viewer->LoadFromFile(Write("p.htm", Paragraphs(3)));
  try {
    // A 100,000,000-pixel-wide area should fail to get an offscreen bitmap.
    viewer->PaintPanel()->PaintOffscreen(Rect(0, 0, 100000000, 1));  // too wide for any bitmap
    ADD_FAILURE() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Out of Resources");
  }
  // The failure leaves the panel able to paint.
  EXPECT_FALSE(Shot().isNull()) << "the panel still paints afterwards";
}
