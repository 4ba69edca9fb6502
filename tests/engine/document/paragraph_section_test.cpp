// Paragraph and block sections: line breaking, heights, hit tests, search,
// copying and what a drawn page shows.
#include <gtest/gtest.h>

#include <QImage>

#include "engine/document/text_measure.h"
#include "tests/engine/html_test_util.h"
#include "platform/gui/canvas.h"

namespace {

// The position of the first character of Word in the document.
int PosOf(const ParsedDoc& doc, const std::string& word) {
  // Scans text sections in document order and returns the first hit: the section's StartCurs plus
  // the byte offset of Word in its text, or -1 when no section contains it. The tests use it to
  // get cursor positions without hard-coding them.
  for (TSection* s : doc.TextSections()) {
    size_t at = s->Text().find(word);
    if (at != std::string::npos) return s->StartCurs + static_cast<int>(at);
  }
  return -1;
}

TEST(LineBreakTest, TwoWidthsSeenThroughCursorToXYAndFindCursor) {
  ParsedDoc doc;
  doc.Parse("alpha beta gamma delta epsilon zeta eta theta");
  int delta = PosOf(doc, "delta");
  int x = 0, y = 0;

  // At 2000 pixels the whole sentence fits, so the single section has one line and delta sits on
  // it at y 0.
  doc.Layout(2000);  // one line
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->Lines().size(), 1u);
  ASSERT_TRUE(doc.list->CursorToXY(doc.Canvas(), delta, x, y));
  EXPECT_EQ(y, 0);
  EXPECT_GT(x, 0);
  int line_y, line_h;
  TCell* cell = nullptr;
  // A point one pixel right of and two pixels below delta's left top lands inside its first glyph,
  // so FindCursor maps it back to delta's position and reports the list itself as the cell holding
  // it.
  EXPECT_EQ(doc.list->FindCursor(doc.Canvas(), x + 1, y + 2, line_y, line_h, cell), delta);
  EXPECT_EQ(cell, doc.list.get());

  TFont font = *sections[0]->BaseFont;
  // "alpha beta gamma " is 17 characters (5 + 1 + 4 + 1 + 5 + 1). A width of its measure plus 2
  // pixels holds those three words and their blank, but not delta.
  int width = MeasureRun(font, "alpha beta gamma ", 17) + 2;
  doc.Layout(width);  // "delta" no longer fits the first line
  ASSERT_GE(sections[0]->Lines().size(), 2u);
  EXPECT_EQ(sections[0]->Lines()[0].Ln, 17);  // the blank after gamma stays on the line
  ASSERT_TRUE(doc.list->CursorToXY(doc.Canvas(), delta, x, y));
  EXPECT_EQ(x, 0);
  // Delta now starts the second line, so its top is the first line's full height and its x is the
  // left edge.
  EXPECT_EQ(y, sections[0]->Lines()[0].Total());
  // Hitting x 0 one pixel below the second line's top gives delta, and line_y reports that line's
  // top.
  EXPECT_EQ(doc.list->FindCursor(doc.Canvas(), 0, y + 1, line_y, line_h, cell), delta);
  EXPECT_EQ(line_y, y);
  // Below the last line there is nothing.
  EXPECT_EQ(doc.list->FindCursor(doc.Canvas(), 0, 100000, line_y, line_h, cell), -1);
}

TEST(LineBreakTest, WordsAreNeverSplitAndPreNeverWraps) {
  ParsedDoc doc;
  // A run of 40 'w's is wider than the 30-pixel layout width, so the long word overflows any line
  // it is on.
  std::string word(40, 'w');
  doc.Parse("a " + word + " b<PRE>" + word + " " + word + "</PRE>");
  doc.Layout(30);
  auto sections = doc.TextSections();
  ASSERT_EQ(sections.size(), 2u);
  const auto& lines = sections[0]->Lines();
  // The paragraph breaks only at blanks: "a ", then the whole long word with its blank, then "b".
  // The word itself is kept in one line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(sections[0]->Text().substr(lines[1].Start, lines[1].Ln), word + " ");
  // The PRE block holds two such words and a blank, yet stays on one line.
  EXPECT_EQ(sections[1]->Lines().size(), 1u);
}

TEST(LineBreakTest, AlignmentPlacesLines) {
  ParsedDoc doc;
  doc.Parse("<P ALIGN=center>mid<P ALIGN=right>end<CENTER>" + std::string(200, 'x') + "</CENTER>");
  doc.Layout(400);
  auto s = doc.TextSections();
  ASSERT_EQ(s.size(), 3u);
  int mid_w = MeasureRun(*s[0]->BaseFont, "mid", 3);
  int end_w = MeasureRun(*s[1]->BaseFont, "end", 3);
  // Center places the line at half the free space. For example, if "mid" were 20 pixels wide,
  // LineX would be (400 - 20) / 2 = 190.
  EXPECT_EQ(s[0]->Lines()[0].LineX, (400 - mid_w) / 2);
  // Right alignment puts the line's end at the layout width, so LineX is 400 less the word's
  // width.
  EXPECT_EQ(s[1]->Lines()[0].LineX, 400 - end_w);
  EXPECT_EQ(s[2]->Lines()[0].LineX, 0);  // wider than the space: starts at the left
}

TEST(SpacingTest, HeightsAtBaseSizeTwelve) {
  ParsedDoc doc;
  doc.Parse("a<P>b<H1>h</H1><H6>s</H6><HR><HR SIZE=6><HR SIZE=0><HR SIZE=25>");
  std::vector<int> spaces, headings, rules;
  // Walks every section of the list and picks out the spacing kinds by dynamic type. Other section
  // kinds match none of the casts and are skipped.
  for (const auto& s : *doc.list) {
    if (dynamic_cast<TParagraphSpace*>(s.get())) spaces.push_back(s->SectionHeight);
    if (dynamic_cast<THeadingSpace*>(s.get())) headings.push_back(s->SectionHeight);
    if (auto* hr = dynamic_cast<THorzLine*>(s.get())) rules.push_back(hr->SectionHeight);
  }
  EXPECT_EQ(spaces, std::vector<int>({14}));
  // There are two heading spaces per heading, in document order: 16, 16 for H1 and 4, 4 for H6.
  EXPECT_EQ(headings, std::vector<int>({16, 16, 4, 4}));
  // A plain rule is 20 high and SIZE=6 gives 24, while SIZE=0 and SIZE=25 both give the same 20 as
  // a plain rule.
  EXPECT_EQ(rules, std::vector<int>({20, 24, 20, 20}));
  // A larger default size re-spaces the document.
  doc.list->SetFonts("Times New Roman", "Courier New", 18, clBlack, 0xFF0000, clWhite);
  for (const auto& s : *doc.list) {
    if (dynamic_cast<TParagraphSpace*>(s.get())) {
      // 21 is the 14 of size 12 scaled by 18 / 12.
      EXPECT_EQ(s->SectionHeight, 21);
    }
  }
}

TEST(SpacingTest, TextLinesTakeTheFontsLineHeight) {
  ParsedDoc doc;
  doc.Parse("one<BR>two");
  // Layout returns the total height of the laid-out document.
  int height = doc.Layout(500);
  auto s = doc.TextSections();
  ASSERT_EQ(s.size(), 2u);
  TTextMetric m = s[0]->BaseFont->Metrics();
  // BR ends the first section. Each one-line section is as tall as its font's Height plus
  // ExternalLeading, and the two add up to the value Layout returned.
  EXPECT_EQ(s[0]->SectionHeight, m.Height + m.ExternalLeading);
  EXPECT_EQ(height, 2 * (m.Height + m.ExternalLeading));
}

TEST(MinMaxTest, LongPreLineReportsAtMost500) {
  ParsedDoc doc;
  doc.Parse("<PRE>" + std::string(150, 'm') + "</PRE><PRE>short</PRE>");
  auto s = doc.TextSections();
  ASSERT_EQ(s.size(), 2u);
  int min = 0, max = 0;
  s[0]->MinMaxWidth(doc.Canvas(), min, max);
  EXPECT_GT(max, 800);
  // The maximum is the full 150-character line, over 800 pixels, but the minimum reported is
  // capped at 500.
  EXPECT_EQ(min, 500);
  s[1]->MinMaxWidth(doc.Canvas(), min, max);
  // "short" has no place to break, so its minimum and maximum widths are equal.
  EXPECT_EQ(min, max);
  // Ordinary text: the widest word and the whole line.
  ParsedDoc words;
  words.Parse("aa bbbbbbbb c");
  auto w = words.TextSections();
  w[0]->MinMaxWidth(words.Canvas(), min, max);
  EXPECT_EQ(min, MeasureRun(*w[0]->BaseFont, "bbbbbbbb", 8));
  EXPECT_EQ(max, MeasureRun(*w[0]->BaseFont, "aa bbbbbbbb c", 13));
}

TEST(FindStringTest, CaseRulesOnWindows1252Text) {
  ParsedDoc doc;
  // "Caf\xE9 \xC9LAN" is "Café ÉLAN" in Windows-1252.
  doc.Parse("first<P>Caf\xE9 \xC9LAN and \xE9lan");
  doc.Layout(600);
  int elan_upper = PosOf(doc, "\xC9LAN");
  int elan_lower = PosOf(doc, "\xE9lan");
  struct Case {
    std::string text;
    bool match_case;
    int expected;
  };
  const Case cases[] = {
      {"\xE9lan", false, elan_upper},
      {"\xE9lan", true, elan_lower},
      {"\xC9LAN", true, elan_upper},
      {"CAF\xC9", false, PosOf(doc, "Caf")},
      {"caf\xC9", true, -1},
      {"missing", false, -1},
  };
  // Each search starts at position 0, and the streamed text names the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(doc.list->FindString(0, c.text, c.match_case), c.expected) << c.text;
  // From a later position the earlier match is passed over.
  EXPECT_EQ(doc.list->FindString(elan_upper + 1, "\xE9lan", false), elan_lower);
  // A search text of 300 characters compares only its first 255.
  std::string long_text = std::string(255, 'z');
  ParsedDoc zs;
  zs.Parse(long_text);
  zs.Layout(600);
  // The document holds the 255 'z's at position 0, and the 45 extra 'q's do not prevent a match
  // there.
  EXPECT_EQ(zs.list->FindString(0, long_text + std::string(45, 'q'), false), 0);
}

// Copies the selection From..To through a local ClipBuffer. SelB and SelE are set, the buffer is
// hooked in through CB for the one CopyToClipboard call, and its Length bytes are returned as a
// string.
std::string CopySelection(ParsedDoc& doc, int from, int to) {
  doc.list->SelB = from;
  doc.list->SelE = to;
  ClipBuffer buffer;
  doc.list->CB = &buffer;
  doc.list->CopyToClipboard();
  // CB is cleared before the stack buffer goes out of scope, so the list keeps no pointer to it.
  doc.list->CB = nullptr;
  return std::string(buffer.Text(), static_cast<size_t>(buffer.Length()));
}

// No text of a page is lost: a paragraph of any length keeps all of it
// (with its last word), and a ">" in running text is shown like "&gt;".
TEST(TextKeptTest, LongParagraphsAndGreaterThanSignsStayWhole) {
  std::string words;
  while (words.size() < 35000) words += "word" + std::to_string(words.size()) + " ";
  words += "lastword";
  struct Case {
    std::string html, want;
  };
  const std::vector<Case> cases = {
      {"<P>" + words + "</P>", words},
      {"a > b", "a > b"},
      {"a &gt; b", "a > b"},
      {"<B>x</B>>y", "x>y"},
      {"<PRE>p -> q</PRE>", "p -> q"},
  };
  for (const auto& c : cases) {
    ParsedDoc doc;
    doc.Parse(c.html);
    auto s = doc.TextSections();
    ASSERT_EQ(s.size(), 1u) << c.html.substr(0, 40);
    std::string text = s[0]->Text();
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    // The size check comes first and gives a short failure when text is lost; the full compare
    // follows, with the last 20 characters in its message.
    EXPECT_EQ(text.size(), c.want.size()) << c.html.substr(0, 40);
    EXPECT_TRUE(text == c.want) << "ends with: " << text.substr(text.size() > 20 ? text.size() - 20 : 0);
  }
}

TEST(CopyTest, ParagraphsAreSeparatedByLineFeeds) {
  ParsedDoc doc;
  doc.Parse("<P>one</P><P>two</P><UL><LI>item</UL>");
  doc.Layout(600);
  // StartCurs plus Len is the end of the list's cursor range, so 0..end selects the whole
  // document.
  int end = doc.list->StartCurs + doc.list->Len;
  // Paragraphs are separated by a blank line, and the list item's text is preceded by three
  // blanks.
  EXPECT_EQ(CopySelection(doc, 0, end), "one\n\ntwo\n\n   item");
  // A selection that starts inside a line adds no indent blanks.
  int t = PosOf(doc, "tem");
  EXPECT_EQ(CopySelection(doc, t, t + 2), "te");
  // GetSelLength counts the same two characters that were copied.
  EXPECT_EQ(doc.list->GetSelLength(), 2);
}

TEST(CopyTest, PrintCopyLaysOutAlike) {
  ParsedDoc doc;
  doc.Parse("<H1>T</H1><P ALIGN=center>one <B>two</B> <A HREF=x>three</A><UL><LI>i</UL>"
            "<OL TYPE=a><LI>j</OL><PRE>p  q</PRE><HR WIDTH=40%>");
  int height = doc.Layout(300);
  // The copy constructor duplicates the laid-out list, and Describe of both must match section for
  // section.
  TSectionList copy(*doc.list);
  EXPECT_EQ(Describe(copy), Describe(*doc.list));
  int max_width = 0, curs = 0;
  // Laying out the copy at the same width of 300 must give the height the original had.
  EXPECT_EQ(copy.DoLogic(doc.Canvas(), 0, 300, max_width, curs), height);
  int index;
  for (const auto& s : copy) {
    auto* t = dynamic_cast<TSection*>(s.get());
    if (t && t->Text().find("three") != std::string::npos) {
      // The link run on "three" keeps its URL in the copy. RunAtPos also writes the run's index
      // into index.
      EXPECT_EQ(t->Fonts.RunAtPos(static_cast<int>(t->Text().find("three")), index)->Link->URL, "x");
    }
  }
  doc.list.reset();  // the copy owns everything it uses
  // With the original list destroyed, laying the copy out again at 200 still produces a height.
  EXPECT_EQ(copy.DoLogic(doc.Canvas(), 0, 200, max_width, curs) > 0, true);
}

// ---------------------------------------------------------------- pixels

class PixelTest : public testing::Test {
 protected:
  // Parses, lays out and draws HTML at 400 x 300 on a white page.
  void Render(const std::string& html) {
    doc_.Parse(html);
    // Layout is 380 wide inside a 400-pixel bitmap. The 10 passed to Draw is why the tests below
    // add 10 to layout x positions.
    doc_.Layout(380);
    bitmap_ = std::make_unique<TBitmap>(400, 300);
    TCanvas& c = bitmap_->Canvas();
    // The page is filled with the list's Background colour first, so Count and Dark see only what
    // Draw adds on top.
    c.Brush().SetColor(doc_.list->Background);
    c.FillRect(TRect{0, 0, 400, 300});
    doc_.list->Draw(c, TRect{0, 0, 400, 300}, 2000, 10, 0);
  }
  // Pixels of exactly Color inside the rectangle.
  int Count(TColor color, int l, int t, int r, int b) {
    const QImage& img = bitmap_->Image();
    // Colours are compared on their RGB bits only; the alpha byte of QRgb is masked off.
    QRgb want = ToQColor(color).rgb();
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
    return n;
  }
  // Pixels darker than mid-grey.
  int Dark(int l, int t, int r, int b) {
    const QImage& img = bitmap_->Image();
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  }
  ParsedDoc doc_;
  std::unique_ptr<TBitmap> bitmap_;
};

TEST_F(PixelTest, TextIsDrawnWhereLayoutPutIt) {
  Render("<P>Hello world</P>");
  auto s = doc_.TextSections();
  ASSERT_EQ(s.size(), 1u);
  const LineRec& line = s[0]->Lines()[0];
  int top = s[0]->DrawTop;
  int w = MeasureRun(*s[0]->BaseFont, "Hello world", 11);
  // The box of the measured text on its first line must hold ink: more than 40 pixels darker than
  // mid-grey.
  EXPECT_GT(Dark(10, top, 10 + w, top + line.LineHt), 40);
  // Nothing dark lies to the right of the text, allowing 4 pixels of slack past its measured end.
  EXPECT_EQ(Dark(10 + w + 4, 0, 400, 300), 0);
  // Nothing dark lies below the line either, starting 2 pixels past its height.
  EXPECT_EQ(Dark(0, top + line.LineHt + 2, 400, 300), 0);
}

TEST_F(PixelTest, BulletsByLevelOnALightPage) {
  Render("<UL><LI>one<UL><LI>two<UL><LI>three</UL></UL></UL>");
  auto s = doc_.TextSections();
  ASSERT_EQ(s.size(), 3u);
  auto marker_area = [&](TSection* item, TColor c) {
    // An item's text starts at the page offset 10 plus its left indent. The marker is looked for
    // in the 12 pixels before that, over the item's full height.
    int left = 10 + item->LeftIndentAtTop;
    int top = item->DrawTop;
    return Count(c, left - 12, top, left, top + item->SectionHeight);
  };
  // Each nesting level draws its bullet in its own colour: navy at the first level, maroon at the
  // second and red at the third. The first level's marker holds no maroon.
  EXPECT_GT(marker_area(s[0], clNavy), 4);
  EXPECT_EQ(marker_area(s[0], clMaroon), 0);
  EXPECT_GT(marker_area(s[1], clMaroon), 4);
  EXPECT_GT(marker_area(s[2], clRed), 4);
}

TEST_F(PixelTest, BulletsAreOutlinesOnADarkPage) {
  Render("<BODY BGCOLOR=#000040 TEXT=yellow><UL><LI>one</UL>");
  auto s = doc_.TextSections();
  ASSERT_EQ(s.size(), 1u);
  int left = 10 + s[0]->LeftIndentAtTop;
  // On the dark page the marker is drawn in the yellow text colour, with none of it in navy.
  EXPECT_EQ(Count(clNavy, left - 12, s[0]->DrawTop, left, s[0]->DrawTop + 20), 0);
  EXPECT_GT(Count(clYellow, left - 12, s[0]->DrawTop, left, s[0]->DrawTop + 20), 4);
}

TEST_F(PixelTest, OrderedItemsShowTheirNumbers) {
  Render("<OL TYPE=A START=27><LI>z</OL><OL TYPE=i START=25><LI>x</OL>");
  auto s = doc_.TextSections();
  ASSERT_EQ(s.size(), 2u);
  // START sets the first item's number: 27 in type A is "AA." and 25 in type i is "xxv.".
  EXPECT_EQ(static_cast<TOListItem*>(s[0])->MarkerText(), "AA.");
  EXPECT_EQ(static_cast<TOListItem*>(s[1])->MarkerText(), "xxv.");
  int left = 10 + s[0]->LeftIndentAtTop;
  // The marker text is drawn in the 26 pixels ending 4 before the item's text, where more than 10
  // dark pixels are expected.
  EXPECT_GT(Dark(left - 30, s[0]->DrawTop, left - 4, s[0]->DrawTop + s[0]->SectionHeight), 10);
}

// Every item has a number of its own, past 20 and past Z as browsers count;
// a number a type cannot write (0, beyond 3999) is written in digits.
TEST(ListMarkerTest, EveryItemIsNumbered) {
  struct Case {
    char type;
    int number;
    const char* marker;
  } cases[] = {{'i', 1, "i."},       {'i', 4, "iv."},         {'i', 20, "xx."},
               {'i', 21, "xxi."},    {'i', 29, "xxix."},      {'I', 30, "XXX."},
               {'I', 49, "XLIX."},   {'I', 1994, "MCMXCIV."}, {'I', 3999, "MMMCMXCIX."},
               {'I', 4000, "4000."}, {'I', 0, "0."},          {'i', -2, "-2."},
               {'A', 1, "A."},       {'A', 26, "Z."},         {'A', 27, "AA."},
               {'a', 28, "ab."},     {'A', 52, "AZ."},        {'A', 53, "BA."},
               {'A', 702, "ZZ."},    {'A', 703, "AAA."},      {'a', 0, "0."},
               {'1', 0, "0."},       {'1', 123, "123."}};
  TSectionList list(nullptr, nullptr);
  TMyFont font;
  for (const Case& c : cases) {
    // Items are built directly from a type letter and a number. Letters count without a zero
    // digit: 702 = 26 * 26 + 26 is "ZZ", and 703 = 1 * 676 + 1 * 26 + 1 is "AAA".
    TOListItem item(&list, 1, nullptr, font, 0, c.type, c.number);
    EXPECT_EQ(item.MarkerText(), c.marker) << c.type << " " << c.number;
  }
}

TEST_F(PixelTest, LinksTakeTheLinkColour) {
  Render("<BODY LINK=#00C000>see <A HREF=x.htm>the link</A> here");
  // The body's LINK colour is matched exactly in the top 40 rows, where the single line lies.
  EXPECT_GT(Count(0x00C000, 0, 0, 400, 40), 20);  // glyphs and underline
}

TEST_F(PixelTest, SelectionIsDrawnInverted) {
  // The selection covers positions 0 to 4, the first "WWWW", and is set before Render parses and
  // draws.
  doc_.list->SelB = 0;
  doc_.list->SelE = 4;
  Render("WWWW WWWW");
  auto s = doc_.TextSections();
  ASSERT_EQ(s.size(), 1u);
  int w = MeasureRun(*s[0]->BaseFont, "WWWW", 4);
  int h = s[0]->Lines()[0].LineHt;
  int top = s[0]->DrawTop;
  // The selected word: a block of the text colour with the letters in
  // the page colour; the other word: dark letters on white.
  int selected_dark = Dark(10, top + 2, 10 + w, top + h - 2);
  int plain_dark = Dark(10 + w + 6, top + 2, 10 + 2 * w + 6, top + h - 2);
  // Both boxes span the word's width and the line's height less 2 pixels at top and bottom, so the
  // area is w * (h - 4).
  int area = w * (h - 4);
  EXPECT_GT(selected_dark, area / 2);
  EXPECT_LT(plain_dark, area / 2);
  // Page-coloured pixels inside the dark selected block are the letters drawn inverted.
  EXPECT_GT(Count(clWhite, 10, top + 2, 10 + w, top + h - 2), 5);
}

TEST_F(PixelTest, RulesFullPartAndColoured) {
  Render("<HR WIDTH=50% COLOR=red><HR WIDTH=150% COLOR=blue>");
  auto rules = std::vector<THorzLine*>();
  for (const auto& s : *doc_.list)
    if (auto* hr = dynamic_cast<THorzLine*>(s.get())) rules.push_back(hr);
  ASSERT_EQ(rules.size(), 2u);
  // Each rule's middle row is found from its top and height; Count then scans the 4 rows around
  // it.
  int y0 = rules[0]->DrawTop + rules[0]->SectionHeight / 2;
  int y1 = rules[1]->DrawTop + rules[1]->SectionHeight / 2;
  EXPECT_EQ(Count(clRed, 0, y0 - 2, 400, y0 + 2) / 2, 190);  // half of 380, two rows
  // Centred in the 380-pixel layout width drawn at offset 10, the 190-pixel rule starts at 10 +
  // (380 - 190) / 2 = 105, so nothing red lies left of 105.
  EXPECT_EQ(Count(clRed, 0, y0 - 2, 105, y0 + 2), 0);         // centred
  EXPECT_EQ(Count(clBlue, 0, y1 - 2, 400, y1 + 2) / 2, 360);  // full width less 10 each side
}

}  // namespace

// A change of font run inside a line (colour, link, underline) leaves
// every glyph where it stands in the same line drawn as one run.
TEST(TextDrawTest, FontRunsDoNotMoveTheWordsAfterThem) {
  // Renders one line of HTML, laid out at 600 and drawn at offset 0, into a 400 x 40 bitmap. It
  // returns a map of the columns: '#' where a column holds non-white ink above the baseline and
  // '.' where it does not. Baseline receives the line's baseline y.
  auto glyph_columns = [](const std::string& html, int& baseline) {
    ParsedDoc doc;
    doc.Parse(html);
    doc.Layout(600);
    auto sections = doc.TextSections();
    EXPECT_EQ(sections.size(), 1u);
    const LineRec& line = sections[0]->Lines()[0];
    // The baseline is the line's top, plus its space before, plus the line height less the
    // descent.
    baseline = line.DrawY + line.SpaceBefore + line.LineHt - line.Descent;
    TBitmap bitmap(400, 40);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().FillRect(TRect{0, 0, 400, 40});
    doc.list->Draw(bitmap.Canvas(), TRect{0, 0, 400, 40}, 400, 0, 0);
    bitmap.Canvas().EndPaint();
    QImage image = bitmap.Image();
    // Which columns hold ink above the baseline (underlines left out).
    std::string columns;
    for (int x = 0; x < image.width(); ++x) {
      bool ink = false;
      // Only rows above baseline - 1 are scanned, so underlines drawn at the baseline or below it
      // do not count as ink.
      for (int y = 0; y < baseline - 1 && !ink; ++y) ink = image.pixel(x, y) != QColor(Qt::white).rgb();
      columns += ink ? '#' : '.';
    }
    return columns;
  };
  int base0 = 0;
  std::string plain = glyph_columns("mmm mmm mmm mmm iii WWW", base0);
  for (const char* html :
       {"mmm mmm <FONT COLOR=red>mmm</FONT> mmm iii WWW", "mmm mmm <A HREF=x>mmm</A> mmm iii WWW",
        "mmm <U>mmm mmm</U> mmm <U>iii</U> WWW", "<FONT COLOR=blue>m</FONT>mm mmm mmm mmm i<U>i</U>i WWW"}) {
    int base = 0;
    // Each variant changes colour, link or underline in the middle of the words. Its column map
    // and baseline must equal those of the plain line.
    EXPECT_EQ(glyph_columns(html, base), plain) << html;
    EXPECT_EQ(base, base0);
  }
}
