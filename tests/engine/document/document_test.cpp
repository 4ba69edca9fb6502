/*
 * Exercises a section list, the vertical stack of document blocks, through layout, hit tests,
 * drawing, selection and copying, page breaks, print copies, animation timing, image and
 * background fetching, and the hiding of form controls. Most tests build two TestParagraph blocks
 * around a 20-pixel space and lay them out on the fixture's 400x400 bitmap. They check positions
 * against the line height that layout measured, because glyph sizes depend on the installed font.
 * DoLogic must run before Draw, hit tests or copying, since it fills the cursor starts, lengths
 * and heights those calls read. Small subclasses of pictures and controls count ticks, hides and
 * requests so that the list's effect on them can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/markup/attributes.h"
#include "engine/base/engine_utils.h"
#include "engine/images/image_cache.h"
#include "engine/document/section_list.h"
#include "engine/markup/viewer_host.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/screen.h"
#include "platform/gui/timer.h"
#include "tests/support/temp_dir.h"

namespace {

// A plain paragraph for the tests: words wrapped at blanks into lines of the
// canvas font, one line height each, drawn with their tops at the line tops.
class TestParagraph : public TSectionBase {
 public:
  TestParagraph(TSectionList* master, std::string text) : TSectionBase(master), text_(std::move(text)) {}
  // Used by CreateCopy; the copied block keeps the text but is parented to the new master, which
  // the print-copy test checks through ParentSectionList.
  TestParagraph(TSectionList* master, const TestParagraph& source)
      : TSectionBase(master, source), text_(source.text_) {}
  TSectionBase* CreateCopy(TSectionList* master) const override {
    return new TestParagraph(master, *this);
  }

  // Claims the cursor range [StartCurs, StartCurs + Len) and advances curs past it, so the next
  // block numbers its characters from here; "alpha beta gamma delta" is 22 characters, which gives
  // the second paragraph StartCurs 22 because the space block claims none.
  int DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs) override {
    StartCurs = curs;
    Len = static_cast<int>(text_.size());
    curs += Len;
    int width = imgr.RightSide(y) - imgr.LeftIndent(y);
    lines.clear();
    std::string line;
    size_t start = 0;
    // Greedy wrap: a word joins the line unless the widened line would exceed the width. The first
    // word of a line is always taken, so an overlong word makes a too-wide line rather than an
    // empty one. At the width of "gamma delta", "alpha beta gamma" overflows, so the lines become
    // "alpha beta" and "gamma delta".
    while (start < text_.size()) {
      size_t blank = text_.find(' ', start);
      // Two blanks in a row give an empty word, which still adds a blank to the line.
      std::string word = text_.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      start = blank == std::string::npos ? text_.size() : blank + 1;
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && canvas.TextWidth(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    if (!line.empty()) lines.push_back(line);
    // Measured on every layout, so the tests read line_height back instead of assuming a pixel
    // size for the 12-point font.
    line_height = canvas.TextHeight("A");
    // An empty text gives no lines and a height of 0.
    SectionHeight = DrawHeight = static_cast<int>(lines.size()) * line_height;
    // Reports the whole available width, not the widest line.
    max_width = width;
    return SectionHeight;
  }

  // Lines are drawn top-aligned at the document y minus the list's scroll offset YOff, with a
  // clear brush so only glyphs mark the bitmap; DrawTop keeps the unscrolled y, and the returned
  // bottom is where the list places the next block.
  int Draw(TCanvas& canvas, const TRect&, IndentManager&, int x, int y) override {
    DrawTop = y;
    canvas.SetTextAlign(taTop);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    for (size_t i = 0; i < lines.size(); ++i)
      canvas.TextOut(x, y - ParentSectionList->YOff + static_cast<int>(i) * line_height, lines[i]);
    return y + SectionHeight;
  }

  void CopyToClipboard() override {
    SelTextCount* sink = ParentSectionList->CB;
    // The list's selection [SelB, SelE) is clipped to this block's own range; SelB 6 and SelE 27
    // with StartCurs 0 and Len 22 give from 6 and to 22.
    int from = std::max(ParentSectionList->SelB - StartCurs, 0);
    int to = std::min(ParentSectionList->SelE - StartCurs, Len);
    if (to <= from) return;
    // A selection that reaches the end of the text goes in with AddTextCR, which puts the line
    // break into the copied "beta gamma delta\nepsil".
    if (to == Len)
      sink->AddTextCR(text_.data() + from, to - from);
    else
      sink->AddText(text_.data() + from, to - from);
  }

  // One character per 10 pixels of X on the line under Y.
  int FindCursor(TCanvas&, int x, int y, int& line_y, int& line_height_out, TCell*&) override {
    // Y is relative to the section's top; a Y below the last line gives -1 so the list can report
    // no hit.
    int line = y / line_height;
    if (line >= static_cast<int>(lines.size())) return -1;
    line_y = line * line_height;
    line_height_out = line_height;
    // X 30 in the second paragraph gives 22 + 30 / 10 = 25.
    return StartCurs + x / 10;
  }
  bool GetChAtPos(int position, char& ch, TObject*& obj) override {
    // Positions outside [StartCurs, StartCurs + Len) are refused; the object returned is the
    // paragraph itself, which the walk test compares with second_.
    if (position < StartCurs || position >= StartCurs + Len) return false;
    ch = text_[static_cast<size_t>(position - StartCurs)];
    obj = this;
    return true;
  }

  std::vector<std::string> lines;
  int line_height = 0;

 private:
  std::string text_;
};

// A fixed block (a paragraph space or a rule).
TSectionBase* Space(TSectionList* list, int height) {
  // A bare section with only a height: it claims no cursor positions, and the drawing test expects
  // its rows to stay blank.
  auto* s = new TSectionBase(list);
  s->SectionHeight = height;
  return s;
}

class DocumentTest : public testing::Test {
 protected:
  // A new bitmap for each test; every layout figure below depends on this 12-point Arial canvas.
  void SetUp() override {
    bitmap_ = std::make_unique<TBitmap>(400, 400);
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(12);
  }
  TCanvas& Canvas() { return bitmap_->Canvas(); }

  // Two paragraphs with a 20-pixel space between them.
  void BuildDocument() {
    // Handed to the list with Add and never deleted by the tests; first_ and second_ are kept only
    // to read layout results.
    first_ = new TestParagraph(&list_, "alpha beta gamma delta");
    second_ = new TestParagraph(&list_, "epsilon zeta");
    list_.Add(first_);
    list_.Add(Space(&list_, 20));
    list_.Add(second_);
  }

  // A full layout from y 0 with fresh counters; it returns the total height, e.g. lh + 20 + lh at
  // width 1000.
  int LayOut(int width) {
    int max_width = 0, curs = 0;
    return list_.DoLogic(Canvas(), 0, width, max_width, curs);
  }

  // Rows of the bitmap that hold any dark pixel.
  std::vector<bool> InkRows() {
    const QImage& img = bitmap_->Image();
    std::vector<bool> rows(static_cast<size_t>(img.height()), false);
    // A row counts as inked as soon as one pixel's gray value is below 128; the inner loop stops
    // at that pixel.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width() && !rows[static_cast<size_t>(y)]; ++x)
        if (qGray(img.pixel(x, y)) < 128) rows[static_cast<size_t>(y)] = true;
    return rows;
  }

  std::unique_ptr<TBitmap> bitmap_;
  // A top-level list with no owner objects.
  TSectionList list_{nullptr, nullptr};
  TestParagraph* first_ = nullptr;
  TestParagraph* second_ = nullptr;
};

}  // namespace

TEST_F(DocumentTest, LayoutAtTwoWidths) {
  BuildDocument();
  // Laid out twice; the narrow pass must replace the wide pass's lines rather than add to them.
  int wide = LayOut(1000);
  int lh = first_->line_height;
  ASSERT_GT(lh, 0);
  EXPECT_EQ(first_->lines.size(), 1u);
  EXPECT_EQ(wide, lh + 20 + lh);
  // Exactly the second line's width, so "gamma delta" fits and "alpha beta gamma" does not.
  int narrow_width = Canvas().TextWidth("gamma delta");
  int narrow = LayOut(narrow_width);
  EXPECT_EQ(first_->lines, (std::vector<std::string>{"alpha beta", "gamma delta"}));
  EXPECT_EQ(second_->lines, (std::vector<std::string>{"epsilon zeta"}));
  EXPECT_EQ(narrow, 2 * lh + 20 + lh);
  // Tops, positions and look-ups follow the heights.
  EXPECT_EQ(list_.GetSectionTop(0), 0);
  EXPECT_EQ(list_.GetSectionTop(2), 2 * lh + 20);
  EXPECT_EQ(list_.GetSectionTop(99), 2 * lh + 20);  // never past the last section's top
  // 22 characters of the first paragraph; the space claims none.
  EXPECT_EQ(second_->StartCurs, 22);
  // 22 + 12, the 12 being "epsilon zeta".
  EXPECT_EQ(list_.Len, 22 + 12);
  int top = -1, index = -1;
  // 2 * lh + 19 is the space's last row, so the lookup returns the space and its top, 2 * lh.
  EXPECT_EQ(list_.FindSectionAtPosition(2 * lh + 19, top, index), list_[1]);
  EXPECT_EQ(top, 2 * lh);
  EXPECT_EQ(list_.FindSectionAtPosition(2 * lh + 20, top, index), second_);
  EXPECT_EQ(index, 2);
  // A Y equal to the total height is already past the last block.
  EXPECT_EQ(list_.FindSectionAtPosition(narrow, top, index), nullptr);
  int line_top = -1;
  EXPECT_EQ(list_.GetLineTopAt(narrow + 5, line_top, index), nullptr);
}

TEST_F(DocumentTest, CellWalksAddTheSectionTops) {
  BuildDocument();
  LayOut(Canvas().TextWidth("gamma delta"));
  int lh = first_->line_height;
  int line_y = -1, line_height = -1;
  TCell* cell = nullptr;
  // The list passes Y minus the section's top, so 2 * lh + 21 reaches the second paragraph as 1,
  // its first line, and line_y returns in list coordinates.
  EXPECT_EQ(list_.FindCursor(Canvas(), 30, 2 * lh + 20 + 1, line_y, line_height, cell), 22 + 3);
  EXPECT_EQ(line_y, 2 * lh + 20);
  EXPECT_EQ(line_height, lh);
  EXPECT_EQ(cell, &list_);
  EXPECT_EQ(list_.FindCursor(Canvas(), 30, 10000, line_y, line_height, cell), -1);
  char ch = 0;
  TObject* obj = nullptr;
  // Position 22 is the first character of "epsilon".
  EXPECT_TRUE(list_.GetChAtPos(22, ch, obj));
  EXPECT_EQ(ch, 'e');
  EXPECT_EQ(obj, second_);
  EXPECT_FALSE(list_.GetChAtPos(35, ch, obj));  // beyond the cell
  EXPECT_FALSE(list_.GetChAtPos(-1, ch, obj));
}

TEST_F(DocumentTest, DrawingPutsTextWhereLayoutSaid) {
  BuildDocument();
  int narrow_width = Canvas().TextWidth("gamma delta");
  int height = LayOut(narrow_width);
  int lh = first_->line_height;
  // Draws with the whole bitmap as the clip rectangle.
  list_.Draw(Canvas(), Rect(0, 0, 400, 400), narrow_width, 10, 0);
  EXPECT_EQ(second_->DrawTop, 2 * lh + 20);
  auto rows = InkRows();
  auto ink_in = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      if (rows[static_cast<size_t>(y)]) return true;
    return false;
  };
  EXPECT_TRUE(ink_in(0, lh));
  EXPECT_TRUE(ink_in(lh, 2 * lh));
  EXPECT_FALSE(ink_in(2 * lh, 2 * lh + 20));  // the space stays blank
  EXPECT_TRUE(ink_in(2 * lh + 20, height));
  EXPECT_FALSE(ink_in(height, 400));
  // Scrolled by YOff, the same text moves up.
  delete bitmap_.release();
  bitmap_ = std::make_unique<TBitmap>(400, 400);
  Canvas().Font().SetName("Arial");
  Canvas().Font().SetSize(12);
  // Scrolled by the second paragraph's top, its one line lands in rows 0 to lh and nothing else is
  // inked.
  list_.SetYOffset(2 * lh + 20);
  list_.Draw(Canvas(), Rect(0, 0, 400, 400), narrow_width, 10, 0);
  rows = InkRows();
  EXPECT_TRUE(ink_in(0, lh));
  EXPECT_FALSE(ink_in(lh, 400));
}

TEST_F(DocumentTest, NilSectionsAreIgnoredAndHitTestsUseTheDrawHeight) {
  class Tall : public TSectionBase {
   public:
    using TSectionBase::TSectionBase;
    // Returns the Y it received, which shows the Y the list passes down.
    bool GetURL(TCanvas&, int, int y, TFormControlBase*&, TUrlTarget*& url) override {
      url = new TUrlTarget;
      url->URL = "y=" + std::to_string(y);
      return true;
    }
  };
  // A null section is not counted, so only Tall and the space remain.
  list_.Add(nullptr);
  auto* tall = new Tall(&list_);
  tall->SectionHeight = 10;
  list_.Add(tall);
  list_.Add(Space(&list_, 10));
  EXPECT_EQ(list_.Count(), 2);
  LayOut(100);
  // Set after layout, which would otherwise set it again; y 25, past Tall's 10-pixel
  // SectionHeight, still reaches Tall through DrawHeight 30, while y 30 is past it.
  tall->DrawHeight = 30;  // a floating image reaching below the section
  TFormControlBase* control = nullptr;
  TUrlTarget* url = nullptr;
  ASSERT_TRUE(list_.GetURL(Canvas(), 5, 25, control, url));
  std::unique_ptr<TUrlTarget> owned(url);
  EXPECT_EQ(url->URL, "y=25");
  EXPECT_FALSE(list_.GetURL(Canvas(), 5, 30, control, url));
}

TEST_F(DocumentTest, PageBreakOnlyBelowTheFirstFivePixels) {
  struct Case { int y; bool breaks; };
  // A TPage after a space of height y breaks only when y exceeds 5; at 3 and 5, PageBottom stays
  // at the clip rectangle's bottom, 1000.
  for (const Case& c : {Case{3, false}, Case{5, false}, Case{6, true}, Case{200, true}}) {
    // A fresh printing list per case, so an earlier page break cannot carry over.
    TSectionList list(nullptr, nullptr);
    list.Printing = true;
    list.Add(Space(&list, c.y));
    list.Add(new TPage(&list));
    list.Add(Space(&list, 500));
    int max_width = 0, curs = 0;
    list.DoLogic(Canvas(), 0, 300, max_width, curs);
    list.Draw(Canvas(), Rect(0, 0, 300, 1000), 300, 0, 0);
    EXPECT_EQ(list.PageBottom, c.breaks ? c.y : 1000) << c.y;
  }
}

TEST_F(DocumentTest, SelectionLengthAndCopy) {
  std::string clip;
  BuildDocument();
  LayOut(1000);
  // An empty selection has length 0 and copies nothing.
  EXPECT_EQ(list_.GetSelLength(), 0);
  EXPECT_FALSE(list_.CopySelection(clip));
  list_.SelB = 6;   // "beta gamma delta" to the end of the first paragraph,
  list_.SelE = 27;  // then "epsil"
  // 16 for "beta gamma delta", 1 for the line break at the first paragraph's end, 5 for "epsil".
  EXPECT_EQ(list_.GetSelLength(), 16 + 1 + 5);
  ASSERT_TRUE(list_.CopySelection(clip));
  EXPECT_EQ(clip, "beta gamma delta\nepsil");
  // A host that keeps the engine's own handling puts copied text on the
  // system clipboard.
  list_.SelB = 23;
  // 23 to 34 is "epsilon zeta" without its first character.
  list_.SelE = 34;
  ASSERT_TRUE(list_.CopySelection(clip));
  TViewerHost().CopyText(nullptr, clip);
  EXPECT_EQ(ClipboardText(), "psilon zeta");
}

namespace {
// Records the frame, the animate flag and the number of ticks the list gives it.
class FakeGif : public TAnimatedImage {
 public:
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  void SetCurrentFrame(int frame) override { this->frame = frame; }
  void SetAnimate(bool on) override { animate = on; }
  void Tick(TObject*) override { ++ticks; }
  int frame = 0, ticks = 0;
  bool animate = false;
};
}  // namespace

TEST_F(DocumentTest, AnimationRunsOnlyForDrawnPicturesAndNeverInThePrintCopy) {
  ManualTimerClock clock;
  TSectionList list(nullptr, nullptr);
  FakeGif shown, hidden;
  list.AnimList = {&shown, &hidden};
  list.Add(Space(&list, 10));
  EXPECT_FALSE(list.TimerEnabled());
  int max_width = 0, curs = 0;
  list.DoLogic(Canvas(), 0, 100, max_width, curs);
  // Layout turns the timer on and starts the first picture at frame 1 with animation on.
  EXPECT_TRUE(list.TimerEnabled());
  EXPECT_EQ(shown.frame, 1);
  EXPECT_TRUE(shown.animate);
  list.Draw(Canvas(), Rect(0, 0, 100, 100), 100, 0, 0);
  // Only pictures marked as drawn take ticks.
  shown.Drawn = true;  // as the picture's own drawing marks it
  // The clock moves only by hand: the first tick comes after 50 units, and 100 more give two
  // further ticks, three in all.
  clock.Advance(49);
  EXPECT_EQ(shown.ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(shown.ticks, 1);
  EXPECT_EQ(hidden.ticks, 0);
  clock.Advance(100);
  EXPECT_EQ(shown.ticks, 3);

  // The copy takes the sections but not AnimList, so printing it never starts the timer.
  TSectionList copy(list);
  copy.Printing = true;
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_TRUE(copy.AnimList.empty());
  copy.DoLogic(Canvas(), 0, 100, max_width, curs);
  copy.Draw(Canvas(), Rect(0, 0, 100, 100), 100, 0, 0);
  EXPECT_FALSE(copy.TimerEnabled());
  // Clear stops the timer; the later advance adds no ticks.
  list.Clear();
  EXPECT_FALSE(list.TimerEnabled());
  clock.Advance(100);
  EXPECT_EQ(shown.ticks, 3);
}

TEST_F(DocumentTest, PrintCopyTakesTheSettingsBlockOnly) {
  BuildDocument();
  int changes = 0;
  // Counts calls; only the original's SetBackgroundBitmap call below fires it.
  list_.BackgroundChange = [&](TSectionList*) { ++changes; };
  list_.SetFonts("Arial", "Courier New", 14, clRed, clBlue, clYellow);
  list_.ShowImages = true;
  list_.SelB = 2;
  list_.SelE = 5;
  list_.SetBackgroundBitmap("back.bmp");
  TSectionList copy(list_);
  EXPECT_EQ(copy.Count(), 3);
  // Sections are copied, not shared, and each copy points back to the new list.
  EXPECT_NE(copy[0], list_[0]);
  EXPECT_EQ(copy[0]->ParentSectionList, &copy);
  EXPECT_EQ(copy.FontName, "Arial");
  EXPECT_EQ(copy.BaseFontSize, 14);
  EXPECT_EQ(copy.Background, clYellow);
  EXPECT_EQ(copy.SelE, 5);
  EXPECT_TRUE(copy.ShowImages);
  // The background file name and the change callback stay with the original.
  EXPECT_TRUE(copy.BitmapName.empty());
  EXPECT_FALSE(copy.BackgroundChange);
  EXPECT_EQ(changes, 1);
}

TEST_F(DocumentTest, CellObjKeepsSizesAndSpansSane) {
  struct Case {
    std::vector<TAttribute> attrs;
    int colspan, rowspan, width, height;
    bool percent, bkgnd;
  };
  // Spans below 1 become 1 and huge spans clip to MaxColSpan and MaxRowSpan; a percentage width is
  // kept only up to 100, so 150% gives 0; negative heights give 0; huge pixel sizes clip to
  // MaxHtmlPixels; a BgColor that does not parse sets no background.
  const std::vector<Case> cases = {
      {{{AttrCode::ColSpan, 3, "3"}, {AttrCode::RowSpan, 2, "2"}}, 3, 2, 0, 0, false, false},
      {{{AttrCode::ColSpan, 0, "0"}, {AttrCode::RowSpan, -4, "-4"}}, 1, 1, 0, 0, false, false},
      {{{AttrCode::ColSpan, 2000000000, "2000000000"}, {AttrCode::RowSpan, 2000000000, "x"}},
       TCellObj::MaxColSpan, TCellObj::MaxRowSpan, 0, 0, false, false},
      {{{AttrCode::Width, 50, "50%"}, {AttrCode::Height, -7, "-7"}}, 1, 1, 50, 0, true, false},
      {{{AttrCode::Width, 150, "150%"}}, 1, 1, 0, 0, false, false},
      {{{AttrCode::Width, 2000000000, "2000000000"}, {AttrCode::Height, 2000000000, "h"}},
       1, 1, MaxHtmlPixels, MaxHtmlPixels, false, false},
      {{{AttrCode::BgColor, 0, "red"}}, 1, 1, 0, 0, false, true},
      {{{AttrCode::BgColor, 0, "nocolour"}}, 1, 1, 0, 0, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    TAttributeList attrs;
    for (const auto& a : c.attrs) attrs.Add(new TAttribute(a.Which, a.Value, a.Name));
    // The last argument comes back as VAlign.
    TCellObj cell(&list_, attrs, 1);
    EXPECT_EQ(cell.ColSpan, c.colspan) << i;
    EXPECT_EQ(cell.RowSpan, c.rowspan) << i;
    EXPECT_EQ(cell.Wd, c.width) << i;
    EXPECT_EQ(cell.SpecHt, c.height) << i;
    EXPECT_EQ(cell.WidthIsPercent, c.percent) << i;
    EXPECT_EQ(cell.Cell->BkGnd, c.bkgnd) << i;
    EXPECT_EQ(cell.VAlign, 1);
    if (c.bkgnd) {
      EXPECT_EQ(cell.Cell->BkColor, clRed);
      // The copy does not take the background flag.
      TCellObj copy(&list_, cell);
      EXPECT_FALSE(copy.Cell->BkGnd);
    }
  }
}

namespace {
// A w by h bitmap of one colour with a different lower-left pixel, returned as the bytes
// SaveToStream writes.
std::string BmpBytes(int w, int h, TColor fill, TColor corner) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, fill);
  b.SetPixel(0, h - 1, corner);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.ToString();
}
}  // namespace

TEST_F(DocumentTest, ImagesAreSharedThroughTheCacheByNormalisedName) {
  int requests = 0;
  TMemoryStream stream(BmpBytes(4, 3, clWhite, clRed));
  list_.GetImage = [&](TObject*, const std::string&, TMemoryStream*& s) {
    ++requests;
    s = &stream;
  };
  int transparent = 0;
  bool from_cache = true;
  TMaskPicture* mask = nullptr;
  // The first request loads through GetImage, so from_cache is false.
  TPictureBase* a = list_.FetchImage("pic.gif", transparent, from_cache, mask);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(from_cache);
  EXPECT_EQ(a->Width(), 4);
  transparent = 1;  // the second user wants the lower-left colour transparent
  // Names match after trimming blanks and ignoring case, so " PIC.GIF " finds the entry for
  // "pic.gif" without another request.
  TPictureBase* b = list_.FetchImage(" PIC.GIF ", transparent, from_cache, mask);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(from_cache);
  EXPECT_EQ(requests, 1);
  // That wish is the user's own (it makes its own mask): the cached
  // picture stays as the file has it.
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(transparent, 1);
  int index = list_.Images().IndexOf("pic.gif");
  ASSERT_GE(index, 0);
  EXPECT_EQ(list_.Images().Items(index)->UsageCount, 2);
  EXPECT_EQ(list_.Images().Items(index)->Transp, 0);
  EXPECT_EQ(list_.Images().Items(index)->Mask, nullptr);
  // An empty name gives no picture.
  EXPECT_EQ(list_.FetchImage("", transparent, from_cache, mask), nullptr);
}

TEST_F(DocumentTest, BitmapRequestIsTheOnlySourceWhenAssigned) {
  int bitmap_requests = 0, image_requests = 0;
  list_.GetBitmap = [&](TObject*, const std::string& src, TBitmap& bitmap, TColor& color) {
    ++bitmap_requests;
    // The colour starts at -1; the handler sets it only when a colour should be transparent.
    EXPECT_EQ(color, -1);
    if (src == "keyed.bmp") {
      bitmap = TBitmap(2, 2);
      bitmap.SetPixel(1, 1, clBlack);
      color = clBlack;
    }
  };
  list_.GetImage = [&](TObject*, const std::string&, TMemoryStream*&) { ++image_requests; };
  int transparent = 0;
  bool from_cache;
  TMaskPicture* mask;
  // When GetBitmap leaves the bitmap empty the fetch fails, and GetImage is not asked.
  EXPECT_EQ(list_.FetchImage("missing.bmp", transparent, from_cache, mask), nullptr);
  EXPECT_EQ(bitmap_requests, 1);
  EXPECT_EQ(image_requests, 0);
  ASSERT_NE(list_.FetchImage("keyed.bmp", transparent, from_cache, mask), nullptr);
  // A colour returned by GetBitmap gives transparency mode 2 and a mask built from that colour.
  EXPECT_EQ(transparent, 2);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->Mask.Transparent(1, 1));
  EXPECT_FALSE(mask->Mask.Transparent(0, 0));
}

TEST_F(DocumentTest, BackgroundIsFetchedOnceAndReleasedOnClear) {
  TMemoryStream stream(BmpBytes(2, 2, clWhite, clWhite));
  int requests = 0;
  list_.GetImage = [&](TObject*, const std::string&, TMemoryStream*& s) {
    ++requests;
    s = &stream;
  };
  list_.SetBackgroundBitmap(" Back.bmp");
  // No fetch while ShowImages is off.
  EXPECT_EQ(list_.GetBackgroundBitmap(), nullptr);  // images not shown
  list_.ShowImages = true;
  TBitmapPicture* back = list_.GetBackgroundBitmap();
  ASSERT_NE(back, nullptr);
  // The second call reuses the loaded picture: one request, one use.
  EXPECT_EQ(list_.GetBackgroundBitmap(), back);
  EXPECT_EQ(requests, 1);
  int index = list_.Images().IndexOf("BACK.BMP");
  ASSERT_GE(index, 0);
  EXPECT_EQ(list_.Images().Items(index)->UsageCount, 1);
  // Clear drops the use count to 0, but the entry stays in the cache until PurgeUnused.
  list_.Clear();
  EXPECT_EQ(list_.Images().Items(index)->UsageCount, 0);
  list_.Images().PurgeUnused();
  EXPECT_EQ(list_.Images().Count(), 0);
}

namespace {
class FakeControl : public TFormControlBase {
 public:
  explicit FakeControl(bool window) : window_(window) {}
  // Only controls with a window are hidden by the list.
  bool HasWindowControl() const override { return window_; }
  void HideWindowControl() override { ++hides; }
  int Width() const override { return 10; }
  int Height() const override { return 10; }
  void ShowAt(int, int, TColor) override { ShowIt = true; }
  void DrawControl(TCanvas&, int, int) override {}
  int hides = 0;

 private:
  bool window_;
};
}  // namespace

TEST_F(DocumentTest, ScrollingHidesControlsThatWereNotDrawn) {
  FakeControl drawn(true), undrawn(true), hidden_input(false);
  list_.FormControlList = {&drawn, &undrawn, &hidden_input};
  list_.Add(Space(&list_, 10));
  LayOut(100);
  // An unchanged offset clears nothing, and the draw hides nothing.
  list_.SetYOffset(0);  // unchanged: nothing to check
  list_.Draw(Canvas(), Rect(0, 0, 100, 100), 100, 0, 0);
  EXPECT_EQ(undrawn.hides, 0);
  drawn.ShowIt = true;
  // A new offset clears every ShowIt flag.
  list_.SetYOffset(40);
  EXPECT_FALSE(drawn.ShowIt);  // every shown flag cleared by the new offset
  drawn.ShowIt = true;         // as the paragraph drawing places it again
  // The first draw after a change hides each window control whose ShowIt stayed false;
  // hidden_input has no window and is skipped.
  list_.Draw(Canvas(), Rect(0, 0, 100, 100), 100, 0, 0);
  EXPECT_EQ(drawn.hides, 0);
  EXPECT_EQ(undrawn.hides, 1);
  EXPECT_EQ(hidden_input.hides, 0);
  list_.Draw(Canvas(), Rect(0, 0, 100, 100), 100, 0, 0);
  EXPECT_EQ(undrawn.hides, 1);  // checked once per new offset
  // Emptied before the controls on the stack go out of scope.
  list_.FormControlList.clear();
}

TEST_F(DocumentTest, BackgroundFileNameIsExpandedByTheOwnerWithoutImageEvents) {
  TestTempDir temp;
  std::string dir = temp.Path();
  TBitmap back(3, 3);
  back.SaveToFile(dir + "/back.bmp");
  list_.ShowImages = true;
  // The owner's ExpandName turns the bare name into a file path; no image event is set, and the
  // picture is read from that file.
  list_.ExpandName = [&](const std::string& name) { return dir + "/" + name; };
  list_.SetBackgroundBitmap("back.bmp");
  TBitmapPicture* picture = list_.GetBackgroundBitmap();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 3);
  EXPECT_EQ(list_.BitmapName, dir + "/back.bmp");
}
