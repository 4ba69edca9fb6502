// Tables: the span grid, column widths for fixed, percent, automatic and
// spanning cells, row heights, padding and spacing, alignment and floating,
// the pixels of borders and backgrounds, hit tests, text walks and the
// print copy.
#include "engine/tables/html_table.h"

#include <gtest/gtest.h>

#include <QImage>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/markup/attributes.h"
#include "tests/engine/html_test_util.h"
#include "platform/gui/bitmap.h"

namespace {

// A block of content with a given minimum and maximum width and height.
class Block : public TSectionBase {
 public:
  Block(TSectionList* master, int min, int max, int height)
      : TSectionBase(master), min_(min), max_(max), height_(height) {}
  Block(TSectionList* master, const Block& s)
      : TSectionBase(master, s), min_(s.min_), max_(s.max_), height_(s.height_) {}
  TSectionBase* CreateCopy(TSectionList* master) const override { return new Block(master, *this); }
  void MinMaxWidth(TCanvas&, int& min, int& max) override {
    min = min_;
    max = max_;
  }
  int DrawLogic(TCanvas&, int y, IndentManager& imgr, int& max_width, int& curs) override {
    StartCurs = curs;
    if (Layouts) ++*Layouts;
    LaidY = y;
    LaidWidth = imgr.Width;
    max_width = max_;
    SectionHeight = DrawHeight = height_;
    return height_;
  }
  int LaidY = -1;
  int LaidWidth = -1;
  int* Layouts = nullptr;  // counts the layouts when set

 private:
  int min_, max_, height_;
};

struct A {
  AttrCode code;
  int value;
  std::string text;
};

std::unique_ptr<TAttributeList> Attrs(std::initializer_list<A> list) {
  auto attrs = std::make_unique<TAttributeList>();
  for (const A& a : list) attrs->Add(new TAttribute(a.code, a.value, a.text));
  return attrs;
}

A Width(int v) { return {AttrCode::Width, v, std::to_string(v)}; }
A WidthPct(int v) { return {AttrCode::Width, v, std::to_string(v) + "%"}; }
A Pad(int v) { return {AttrCode::CellPadding, v, std::to_string(v)}; }
A Space(int v) { return {AttrCode::CellSpacing, v, std::to_string(v)}; }

// One cell for the tests: spans, WIDTH and a block of content.
struct C {
  int min = 10, max = 50, height = 20;
  std::vector<A> attrs = {};
};

class TableTest : public ::testing::Test {
 protected:
  ParsedDoc doc;
  TSectionList* list() { return doc.list.get(); }

  ThtmlTable* MakeTable(std::initializer_list<A> table_attrs,
                        std::vector<std::vector<C>> rows) {
    auto ta = Attrs(table_attrs);
    auto* table = new ThtmlTable(list(), 0, list(), 1, *ta);
    for (auto& row : rows) {
      auto* r = new TCellList;
      for (auto& c : row) {
        TAttributeList attrs;
        for (const A& a : c.attrs) attrs.Add(new TAttribute(a.code, a.value, a.text));
        auto* cell = new TCellObj(list(), attrs, 0);
        if (c.height >= 0) cell->Cell->Add(new Block(list(), c.min, c.max, c.height));
        r->Add(cell);
      }
      table->AddRow(r);
    }
    list()->Add(table);
    return table;
  }
  int Layout(int width) { return doc.Layout(width); }
  static std::vector<int> Widths(const ThtmlTable& t) {
    return std::vector<int>(t.ColWidths.begin(), t.ColWidths.begin() + t.ColumnCount);
  }
};

TEST_F(TableTest, ColumnWidthsForEveryKindOfWidth) {
  struct Case {
    const char* name;
    std::vector<A> table;
    std::vector<std::vector<C>> rows;
    int avail;
    std::vector<int> widths;
  };
  const C a{10, 50, 20}, b{20, 60, 20};
  C a25 = a;
  a25.attrs = {WidthPct(25)};
  C a100px = a;
  a100px.attrs = {Width(100)};
  C span2{100, 200, 20, {{AttrCode::ColSpan, 2, "2"}}};
  C span3{31, 31, 20, {{AttrCode::ColSpan, 3, "3"}}};
  C a50{10, 100, 20, {WidthPct(50)}};
  C wide{20, 300, 20};
  C p33{1, 1, 20, {WidthPct(33)}};
  C p60a{10, 10, 20, {WidthPct(60)}}, p60b{110, 110, 20, {WidthPct(60)}};
  C p20{10, 10, 20, {WidthPct(20)}}, p30{10, 10, 20, {WidthPct(30)}};
  C flat10{10, 10, 20}, flat20{20, 20, 20};
  C span2pct{100, 100, 20, {{AttrCode::ColSpan, 2, "2"}, WidthPct(50)}};
  C span3tiny{90, 90, 20, {{AttrCode::ColSpan, 3, "3"}, WidthPct(2)}};
  C fixed50{10, 10, 20, {Width(50)}};
  C span2fix{31, 31, 20, {{AttrCode::ColSpan, 2, "2"}}};
  C s10{10, 10, 20};
  const std::vector<Case> cases = {
      {"auto fits: maximum widths", {Pad(0), Space(0)}, {{a, b}}, 500, {50, 60}},
      {"auto squeezed between min and max", {Pad(0), Space(0)}, {{a, b}}, 70, {30, 40}},
      {"auto below minimum", {Pad(0), Space(0)}, {{a, b}}, 20, {10, 20}},
      {"table WIDTH in pixels fills it", {Pad(0), Space(0), Width(300)}, {{a, b}}, 500, {145, 155}},
      {"table WIDTH in percent", {Pad(0), Space(0), WidthPct(50)}, {{a, b}}, 400, {95, 105}},
      {"percent cell in auto table", {Pad(0), Space(0)}, {{a25, b}}, 400, {50, 150}},
      {"percent cell too wide for room", {Pad(0), Space(0)}, {{a50, wide}}, 300, {150, 150}},
      {"fixed cell, room to spare", {Pad(0), Space(0)}, {{a100px, b}}, 500, {100, 61}},
      {"fixed cell, squeezed", {Pad(0), Space(0)}, {{a100px, b}}, 140, {100, 40}},
      {"colspan spreads over its columns", {Pad(0), Space(0)}, {{span2}, {a, a}}, 1000, {100, 100}},
      {"colspan over empty columns", {Pad(0), Space(0)}, {{span3}}, 1000, {10, 10, 11}},
      {"rounding remainder to the first column", {Pad(0), Space(0), Width(301)}, {{p33, p33, p33}},
       500, {101, 100, 100}},
      {"padding and spacing count in", {}, {{a}}, 500, {56}},
      {"percentages over 100 cut back, one held at its minimum", {Pad(0), Space(0), Width(200)},
       {{p60a, p60b}}, 500, {90, 110}},
      {"percent columns share the room left", {Pad(0), Space(0), Width(300)}, {{p20, p30}}, 500,
       {120, 180}},
      {"columns without slack share the room evenly", {Pad(0), Space(0), Width(300)},
       {{flat10, flat20}}, 500, {145, 155}},
      {"percent colspan shares its percentage", {Pad(0), Space(0)}, {{span2pct}, {s10, s10}}, 1000,
       {50, 50}},
      {"tiny percent colspan still holds its content", {Pad(0), Space(0)},
       {{span3tiny}, {s10, s10, s10}}, 1000, {30, 30, 30}},
      {"fixed widths: colspan over empty columns", {Pad(0), Space(0)}, {{fixed50}, {s10, span2fix}},
       1000, {50, 15, 16}},
  };
  for (const Case& c : cases) {
    ParsedDoc fresh;
    std::swap(doc.list, fresh.list);
    ThtmlTable* t = nullptr;
    {
      auto ta = std::make_unique<TAttributeList>();
      for (const A& x : c.table) ta->Add(new TAttribute(x.code, x.value, x.text));
      t = new ThtmlTable(list(), 0, list(), 1, *ta);
      for (auto& row : c.rows) {
        auto* r = new TCellList;
        for (auto& cell : row) {
          TAttributeList attrs;
          for (const A& x : cell.attrs) attrs.Add(new TAttribute(x.code, x.value, x.text));
          auto* obj = new TCellObj(list(), attrs, 0);
          obj->Cell->Add(new Block(list(), cell.min, cell.max, cell.height));
          r->Add(obj);
        }
        t->AddRow(r);
      }
      list()->Add(t);
    }
    Layout(c.avail);
    EXPECT_EQ(Widths(*t), c.widths) << c.name;
    int sum = t->Spacing;
    for (int w : c.widths) sum += w;
    EXPECT_EQ(t->ColumnsWidth, sum) << c.name;
    std::swap(doc.list, fresh.list);
  }
}

TEST_F(TableTest, MinMaxWidthCountsSpacingTableWidthAndCaption) {
  ThtmlTable* t = MakeTable({}, {{C{10, 50, 20}, C{20, 60, 20}}});
  int mn = 0, mx = 0;
  t->MinMaxWidth(doc.Canvas(), mn, mx);
  EXPECT_EQ(mn, 10 + 6 + 20 + 6 + 4);  // each cell + 2 x padding + spacing, then one spacing
  EXPECT_EQ(mx, 50 + 6 + 60 + 6 + 4);

  t->WidthAttr = 400;
  t->MinMaxWidth(doc.Canvas(), mn, mx);
  EXPECT_EQ(mn, 400);
  EXPECT_EQ(mx, 400);

  t->WidthAttr = 0;
  t->CaptionCell->Cell->Add(new Block(list(), 500, 600, 10));
  t->MinMaxWidth(doc.Canvas(), mn, mx);
  EXPECT_EQ(mn, 500);
  EXPECT_EQ(mx, 500);
}

TEST_F(TableTest, RowHeightsWithRowSpansPaddingAndHeight) {
  C tall{10, 10, 100, {{AttrCode::RowSpan, 2, "2"}}};
  ThtmlTable* t = MakeTable({}, {{tall, C{10, 10, 20}}, {C{10, 10, 30}}});
  int h = Layout(500);
  ASSERT_EQ(t->Rows.Count(), 2);
  // Rows of 20 + 6 and 30 + 6 stretch by (106 - 62) / 2 each for the
  // spanning cell.
  EXPECT_EQ(t->Rows[0]->RowHeight, 48);
  EXPECT_EQ(t->Rows[1]->RowHeight, 58);
  EXPECT_EQ(t->Rows[0]->Places[0].CellHeight, 106);
  EXPECT_EQ(t->BodyHeight, 110);
  EXPECT_EQ(h, 110);
  EXPECT_EQ(t->SectionHeight, 110);

  ParsedDoc other;
  std::swap(doc.list, other.list);
  C high{10, 10, 10, {{AttrCode::Height, 80, "80"}}};
  ThtmlTable* t2 = MakeTable({}, {{high}});
  Layout(500);
  EXPECT_EQ(t2->Rows[0]->RowHeight, 80 + 6);  // HEIGHT - 2 x padding + 2, then padding and spacing
  std::swap(doc.list, other.list);
}

TEST_F(TableTest, VerticalAlignmentPlacesContent) {
  ThtmlTable* t = MakeTable({Pad(0), Space(0)}, {{C{10, 10, 100}, C{10, 10, 20}, C{10, 10, 20}, C{10, 10, 20}}});
  for (int i = 1; i <= 3; ++i) t->Rows[0]->Items(i)->VAlign = i - 1;
  Layout(500);
  // Gap = 100 - 20 - (0 + 0 - 1) = 81.
  EXPECT_EQ(t->Rows[0]->Places[1].ContentOffsetY, 0);
  EXPECT_EQ(t->Rows[0]->Places[2].ContentOffsetY, 40);
  EXPECT_EQ(t->Rows[0]->Places[3].ContentOffsetY, 81);
  auto* bottom = static_cast<Block*>(t->Rows[0]->Items(3)->Cell->Items(0));
  EXPECT_EQ(bottom->LaidY, 81);
  EXPECT_EQ(bottom->LaidWidth, 10 + 1);  // content width: cell width - 2 x padding - spacing + 1
}

TEST_F(TableTest, AlignmentCentresRightAlignsAndFloats) {
  struct Case {
    const char* align;
    int box_left;  // -1: width - box
    bool floating;
  };
  for (const Case& c : {Case{"center", -2, false}, Case{"RIGHT", -1, true}, Case{"left", 0, true},
                        Case{"", 0, false}}) {
    ParsedDoc fresh;
    std::swap(doc.list, fresh.list);
    ThtmlTable* t = MakeTable({{AttrCode::Align, 0, c.align}}, {{C{10, 50, 20}}});
    int h = Layout(500);
    int box = 50 + 6 + 4;
    ASSERT_EQ(t->BoxWidth, box) << c.align;
    int expect_left = c.box_left == -2 ? (500 - box) / 2 : c.box_left == -1 ? 500 - box : 0;
    EXPECT_EQ(t->BoxLeft, expect_left) << c.align;
    EXPECT_EQ(t->Floating, c.floating) << c.align;
    if (c.floating) {
      // The text flows beside it: no height of its own, the box registered.
      EXPECT_EQ(t->SectionHeight, 0) << c.align;
      EXPECT_EQ(t->DrawHeight, 30) << c.align;
      EXPECT_EQ(h, 30) << c.align;  // the cell still reaches below the float
      if (t->TableAlign == 3) {
        EXPECT_EQ(list()->IMgr->RightSide(5), 500 - (box + 5 + 1));
      } else {
        EXPECT_EQ(list()->IMgr->LeftIndent(5), box + 5 + 1);
      }
      EXPECT_EQ(list()->IMgr->LeftIndent(30) + list()->IMgr->RightSide(30), 500);
    } else {
      EXPECT_EQ(t->SectionHeight, 30) << c.align;
    }
    std::swap(doc.list, fresh.list);
  }
}

TEST_F(TableTest, AttributesAreKeptInRange) {
  auto attrs = Attrs({{AttrCode::CellPadding, 60, "60"},
                      {AttrCode::CellSpacing, 50, "50"},
                      {AttrCode::HSpace, -30, "-30"},
                      {AttrCode::Border, 1, ""},
                      {AttrCode::Width, 150, "150%"}});
  ThtmlTable t(list(), 0, list(), 1, *attrs);
  EXPECT_EQ(t.Padding, 50);
  EXPECT_EQ(t.Spacing, 40);
  EXPECT_EQ(t.SideSpace, 20);
  EXPECT_TRUE(t.Bordered);
  EXPECT_EQ(t.WidthAttr, 0);
  EXPECT_TRUE(t.WidthAttrIsPercent);
  auto huge = Attrs({Width(2000000000), {AttrCode::CellPadding, -3, "-3"}});
  ThtmlTable u(list(), 0, list(), 1, *huge);
  EXPECT_EQ(u.WidthAttr, MaxHtmlPixels);
  EXPECT_EQ(u.Padding, 1);
}

TEST_F(TableTest, CaptionWiderThanColumnsCentresThem) {
  ThtmlTable* t = MakeTable({Pad(0), Space(0)}, {{C{10, 40, 20}}});
  t->CaptionCell->Cell->Add(new Block(list(), 200, 200, 15));
  int h = Layout(500);
  EXPECT_EQ(t->ColumnsWidth, 40);
  EXPECT_EQ(t->BoxWidth, 200);
  EXPECT_EQ(t->ColumnsLeft, 80);
  EXPECT_EQ(t->CaptionHeight, 15);
  EXPECT_EQ(h, 15 + 20);
  t->CaptionOnTop = false;
  Layout(500);
  auto* caption = static_cast<Block*>(t->CaptionCell->Cell->Items(0));
  EXPECT_EQ(caption->LaidY, t->BodyHeight);
}

TEST_F(TableTest, SpanGridFillersAndColumnLimit) {
  C rs5{10, 10, 10, {{AttrCode::RowSpan, 5, "5"}}};
  C rs2{10, 10, 10, {{AttrCode::RowSpan, 2, "2"}}};
  C plain{10, 10, 10};
  // A row span past the last row is clamped; rows shorter than a spanned
  // column are padded; a span in a column that only exists after earlier
  // spans were filled in is spread too.
  ThtmlTable* t = MakeTable({}, {{rs5, plain, rs2}, {plain}, {plain}});
  t->CompleteGrid();
  EXPECT_EQ(t->Rows[0]->Items(0)->RowSpan, 3);
  EXPECT_EQ(t->Rows[1]->Count(), 3);  // filler, the cell, filler under the row span
  EXPECT_EQ(t->Rows[1]->Items(0)->ColSpan, 0);
  EXPECT_EQ(t->Rows[1]->Items(2)->ColSpan, 0);
  EXPECT_EQ(t->Rows[2]->Count(), 2);
  EXPECT_EQ(t->ColumnCount, 3);

  ParsedDoc other;
  std::swap(doc.list, other.list);
  ThtmlTable* late = MakeTable({}, {{rs2}, {plain, rs2}, {plain}});
  late->CompleteGrid();
  ASSERT_EQ(late->Rows[1]->Count(), 3);
  EXPECT_EQ(late->Rows[2]->Count(), 3);  // the second span reaches the last row
  Layout(500);
  std::swap(doc.list, other.list);
}

TEST_F(TableTest, ABlockSpanningRowsAndColumnsPushesTheNextRowAside) {
  C block{60, 60, 40, {{AttrCode::ColSpan, 2, "2"}, {AttrCode::RowSpan, 2, "2"}}};
  ThtmlTable* t = MakeTable({Pad(0), Space(0)}, {{block, C{10, 10, 10}}, {C{20, 20, 10}}});
  Layout(500);
  ASSERT_EQ(t->ColumnCount, 3);
  ASSERT_EQ(t->Rows[1]->Count(), 3);
  EXPECT_EQ(t->Rows[1]->Items(0)->ColSpan, 0);
  EXPECT_EQ(t->Rows[1]->Items(1)->ColSpan, 0);
  EXPECT_EQ(t->Rows[1]->Items(2)->ColSpan, 1);  // the second row's cell stands in column 3
  EXPECT_EQ(t->Rows[0]->Places[0].CellWidth, 60);
  EXPECT_EQ(t->Rows[0]->Places[0].CellHeight, 40);
  EXPECT_EQ(t->Rows[1]->Places[2].CellWidth, 20);
  EXPECT_EQ(Widths(*t), (std::vector<int>{30, 30, 20}));
}

// A table wider than 30 columns shows its first 30: the cells past them
// are cut off (kept aside, never laid out) and spans end at the 30th.
TEST_F(TableTest, TablesWiderThanThirtyColumnsAreCutToThirty) {
  struct Case {
    const char* name;
    std::vector<std::vector<C>> rows;
    bool cut;
    std::vector<int> cells;  // per row after the cut
    int first_span;          // of row 0's first cell
  };
  auto cells = [](int n) { return std::vector<C>(static_cast<size_t>(n), C{5, 5, 5}); };
  auto spanning = [&](int n, int span) {
    std::vector<C> row = cells(n);
    row[0].attrs = {{AttrCode::ColSpan, span, std::to_string(span)}};
    return row;
  };
  std::vector<C> block_row = cells(30);
  block_row[29].attrs = {{AttrCode::RowSpan, 2, "2"}};
  const std::vector<Case> cases = {
      {"30 cells", {cells(30)}, false, {30}, 1},
      {"31 cells", {cells(31)}, true, {30}, 1},
      {"10,000 cells", {cells(10000)}, true, {30}, 1},
      {"COLSPAN 30", {spanning(1, 30)}, false, {30}, 30},
      {"the 31st column from a COLSPAN", {spanning(2, 30)}, true, {30}, 30},
      {"COLSPAN 100000", {spanning(1, 100000)}, true, {30}, 30},
      {"a row span pushes a row's last cell out",
       {block_row, cells(30)}, true, {30, 30}, 1},
  };
  for (const auto& c : cases) {
    ParsedDoc fresh;
    std::swap(doc.list, fresh.list);
    ThtmlTable* t = MakeTable({}, c.rows);
    EXPECT_GT(Layout(2000), 0) << c.name;
    EXPECT_EQ(t->ColumnsCut, c.cut) << c.name;
    EXPECT_EQ(t->ColumnCount, 30) << c.name;
    for (size_t r = 0; r < c.cells.size(); ++r) {
      const TCellList& row = *t->Rows[static_cast<int>(r)];
      EXPECT_EQ(row.Count(), c.cells[r]) << c.name;
      // No span runs past the last column.
      for (int i = 0; i < row.Count(); ++i) EXPECT_LE(i + row.Items(i)->ColSpan, 30) << c.name;
    }
    EXPECT_EQ(t->Rows[0]->Items(0)->ColSpan, c.first_span) << c.name;
    // A second layout finds the same grid.
    Layout(2000);
    EXPECT_EQ(t->Rows[0]->Count(), c.cells[0]) << c.name;
    std::swap(doc.list, fresh.list);
  }
}

TEST_F(TableTest, EmptyTablesAndHugeSpansLayOutSafely) {
  ThtmlTable* none = MakeTable({}, {});
  EXPECT_EQ(Layout(300), 4);  // only the spacing
  EXPECT_EQ(none->ColumnCount, 0);
  EXPECT_EQ(none->ColumnsWidth, 4);

  ParsedDoc other;
  std::swap(doc.list, other.list);
  ThtmlTable* t = MakeTable({}, {{}, {C{10, 10, 10, {{AttrCode::RowSpan, 1000000, "1000000"}}}}, {}});
  Layout(300);
  EXPECT_EQ(t->Rows[0]->RowHeight, 6);  // an empty row: padding and spacing
  EXPECT_EQ(t->Rows[1]->Items(0)->RowSpan, 2);
  EXPECT_GE(t->Rows[1]->Places[0].CellHeight, 16);
  for (int w : Widths(*t)) EXPECT_GE(w, 0);
  // Far too narrow a page: no column goes negative.
  Layout(1);
  for (int w : Widths(*t)) EXPECT_GE(w, 0);
  std::swap(doc.list, other.list);
}

TEST_F(TableTest, NestedTablesLayOutOncePerLevel) {
  // Ten tables, each the only content of its parent's only cell.
  const int depth = 10;
  int layouts = 0;
  auto* block = new Block(list(), 10, 10, 12);
  block->Layouts = &layouts;
  TAttributeList none;
  TSectionBase* content = block;
  ThtmlTable* innermost = nullptr;
  for (int level = 0; level < depth; ++level) {
    auto* cell = new TCellObj(list(), none, 0);
    cell->Cell->Add(content);
    auto* row = new TCellList;
    row->Add(cell);
    auto* table = new ThtmlTable(list(), 0, nullptr, 1, none);
    table->AddRow(row);
    if (!innermost) innermost = table;
    content = table;
  }
  list()->Add(content);
  int h = Layout(800);
  EXPECT_EQ(h, 12 + depth * 10);  // each level adds 2 x padding + 2 x spacing
  EXPECT_LE(layouts, 2 * depth + 2);
  // Laid out where it finally stands: below every level's spacing and padding.
  EXPECT_EQ(block->LaidY, depth * 5);
  EXPECT_EQ(innermost->Rows[0]->Places[0].ContentHeight, 12);

  // A new layout measures again: a changed content height shows.
  layouts = 0;
  Layout(400);
  EXPECT_GT(layouts, 0);
}

// Pixels -------------------------------------------------------------------

bool PixelIs(const QImage& img, int x, int y, TColor c) {
  TColor rgb = ColorToRGB(c);
  return img.pixel(x, y) == qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TEST_F(TableTest, DrawsBackgroundsBevelsAndSpacingColour) {
  C green{40, 40, 20, {{AttrCode::BgColor, 0, "#00FF00"}}};
  C empty{40, 40, -1, {{AttrCode::BgColor, 0, "#00FF00"}}};
  ThtmlTable* t = MakeTable({Pad(2), Space(4), {AttrCode::Border, 1, "1"},
                             {AttrCode::BorderColor, 0, "#0000FF"}},
                            {{green, empty}});
  Layout(300);
  ASSERT_EQ(Widths(*t), (std::vector<int>{48, 8}));  // the empty cell: 2 x padding + spacing
  ASSERT_EQ(t->BodyHeight, 32);
  TBitmap bmp(300, 100);
  bmp.Canvas().Brush().SetColor(clWhite);
  bmp.Canvas().FillRect(Rect(0, 0, 300, 100));
  list()->Draw(bmp.Canvas(), Rect(0, 0, 300, 100), 300, 0, 0);
  const QImage& img = bmp.Image();
  const TColor green_c = 0x00FF00, blue_c = 0xFF0000;
  EXPECT_TRUE(PixelIs(img, 10, 10, green_c));
  EXPECT_TRUE(PixelIs(img, 47, 27, green_c));
  EXPECT_TRUE(PixelIs(img, 3, 10, clBtnShadow));    // the cell's sunken bevel, left
  EXPECT_TRUE(PixelIs(img, 48, 10, clSilver));      // and right, on a white page
  EXPECT_TRUE(PixelIs(img, 0, 10, clSilver));       // the table's raised bevel, left
  EXPECT_TRUE(PixelIs(img, 59, 10, clBtnShadow));   // and right
  EXPECT_TRUE(PixelIs(img, 10, 31, clBtnShadow));   // and bottom
  EXPECT_TRUE(PixelIs(img, 2, 10, blue_c));         // spacing colour between border and cell
  // The empty cell shows neither its background nor a bevel: only the
  // spacing colour.
  EXPECT_TRUE(PixelIs(img, 54, 10, blue_c));
  EXPECT_TRUE(PixelIs(img, 51, 10, blue_c));
  EXPECT_TRUE(PixelIs(img, 100, 10, clWhite));      // beside the table

  // Scrolled down by 10 pixels, everything moves up by 10.
  list()->YOff = 10;
  TBitmap scrolled(300, 100);
  scrolled.Canvas().Brush().SetColor(clWhite);
  scrolled.Canvas().FillRect(Rect(0, 0, 300, 100));
  list()->Draw(scrolled.Canvas(), Rect(0, 0, 300, 100), 300, 0, 0);
  const QImage& img2 = scrolled.Image();
  EXPECT_TRUE(PixelIs(img2, 47, 17, green_c));
  EXPECT_TRUE(PixelIs(img2, 10, 21, clBtnShadow));
  EXPECT_TRUE(PixelIs(img2, 10, 25, clWhite));
}

TEST_F(TableTest, PrintingMovesThePageBreakAboveTablesAndRows) {
  // A table that starts below the middle of the page and does not fit is
  // left for the next page; the page ends at its top.
  list()->Add(new Block(list(), 10, 10, 60));
  MakeTable({Pad(0), Space(0), {AttrCode::Border, 1, "1"}}, {{C{10, 10, 30}}, {C{10, 10, 30}}});
  TSectionList copy(*list());
  copy.Printing = true;
  int mw = 0, curs = 0;
  copy.DoLogic(doc.Canvas(), 0, 300, mw, curs);
  TBitmap page(300, 100);
  copy.Draw(page.Canvas(), Rect(0, 0, 300, 100), 300, 0, 0);
  EXPECT_EQ(copy.PageBottom, 60);

  // A table that starts high on the page is drawn; its first row that
  // starts below the middle and does not fit moves the page break to it.
  ParsedDoc other;
  std::swap(doc.list, other.list);
  list()->Add(new Block(list(), 10, 10, 20));
  MakeTable({Pad(0), Space(0)}, {{C{10, 10, 30}}, {C{10, 10, 30}}, {C{10, 10, 30}}, {C{10, 10, 30}}});
  TSectionList copy2(*list());
  copy2.Printing = true;
  copy2.DoLogic(doc.Canvas(), 0, 300, mw, curs);
  copy2.Draw(page.Canvas(), Rect(0, 0, 300, 100), 300, 0, 0);
  EXPECT_EQ(copy2.PageBottom, 80);  // rows at 20, 50, 80: the third does not fit
  std::swap(doc.list, other.list);
}

TEST_F(TableTest, RowAndTableBackgroundsAreHandedDown) {
  auto row_attrs = Attrs({{AttrCode::BgColor, 0, "#FF0000"}});
  auto table_attrs = Attrs({{AttrCode::BgColor, 0, "#0000FF"}});
  auto* t = new ThtmlTable(list(), 0, list(), 1, *table_attrs);
  auto* red_row = new TCellList(*row_attrs);
  auto* plain_row = new TCellList;
  TAttributeList none, own;
  own.Add(new TAttribute(AttrCode::BgColor, 0, "#00FF00"));
  red_row->Add(new TCellObj(list(), none, 0));
  red_row->Add(new TCellObj(list(), own, 0));
  plain_row->Add(new TCellObj(list(), none, 0));
  t->AddRow(red_row);
  t->AddRow(plain_row);
  list()->Add(t);
  t->CompleteGrid();
  EXPECT_EQ(red_row->Items(0)->Cell->BkColor, 0x0000FF);
  EXPECT_EQ(red_row->Items(1)->Cell->BkColor, 0x00FF00);
  EXPECT_EQ(plain_row->Items(0)->Cell->BkColor, 0xFF0000);

  // A nested table without its own colour takes its enclosing cell's.
  TCell* outer = red_row->Items(1)->Cell.get();
  TAttributeList nothing;
  ThtmlTable inner(list(), 0, outer, 1, nothing);
  inner.SetParent(list());
  inner.CompleteGrid();
  EXPECT_TRUE(inner.HasBgColor);
  EXPECT_EQ(inner.BgColor, 0x00FF00);

  // The print copy draws no backgrounds.
  TSectionList copy(*list());
  auto* ct = dynamic_cast<ThtmlTable*>(copy.Items(0));
  ASSERT_NE(ct, nullptr);
  EXPECT_FALSE(ct->HasBgColor);
  EXPECT_FALSE(ct->Rows[0]->Items(0)->Cell->BkGnd);
  EXPECT_EQ(ct->Rows.Count(), 2);
  EXPECT_TRUE(ct->GridDone);
}

// Links, search and copy through cells ------------------------------------------

TEST_F(TableTest, LinkInACellIsHitFindAndCopyReachTheCells) {
  doc.Parse("before<A HREF=\"go.htm\" TARGET=\"main\">go there</A>");
  // Move the parsed sections into the second cell of a table.
  std::vector<TSectionBase*> moved;
  while (!list()->Empty()) moved.push_back(list()->Extract(0));
  auto none = Attrs({});
  auto* t = new ThtmlTable(list(), 0, list(), 1, *none);
  auto* row = new TCellList;
  auto* first = new TCellObj(list(), *none, 0);
  first->Cell->Add(new Block(list(), 80, 80, 40));
  auto* second = new TCellObj(list(), *none, 0);
  for (TSectionBase* s : moved) second->Cell->Add(s);
  row->Add(first);
  row->Add(second);
  t->AddRow(row);
  list()->Add(t);
  Layout(600);
  TBitmap bmp(600, 200);
  list()->Draw(bmp.Canvas(), Rect(0, 0, 600, 200), 600, 0, 0);

  int pos = list()->FindString(0, "there", false);
  ASSERT_GE(pos, 0);
  int x = 0, y = 0;
  ASSERT_TRUE(list()->CursorToXY(doc.Canvas(), pos, x, y));
  EXPECT_GT(x, t->LastX + t->ColWidths[0]);  // in the second column
  TFormControlBase* fc = nullptr;
  TUrlTarget* url = nullptr;
  ASSERT_TRUE(list()->GetURL(doc.Canvas(), x + 2, y + 2, fc, url));
  std::unique_ptr<TUrlTarget> owned(url);
  EXPECT_EQ(url->URL, "go.htm");
  EXPECT_EQ(url->Target, "main");
  // Nothing in the first cell's block, nor beside the table.
  EXPECT_FALSE(list()->GetURL(doc.Canvas(), 20, y + 2, fc, url));
  EXPECT_FALSE(list()->GetURL(doc.Canvas(), t->LastX + t->ColumnsWidth + 5, y + 2, fc, url));

  int line_y = 0, line_h = 0;
  TCell* cell = nullptr;
  EXPECT_EQ(list()->FindCursor(doc.Canvas(), x + 1, y + 2, line_y, line_h, cell), pos);
  EXPECT_EQ(cell, second->Cell.get());
  EXPECT_EQ(line_y, y);

  char ch = 0;
  TObject* obj = nullptr;
  ASSERT_TRUE(list()->GetChAtPos(pos, ch, obj));
  EXPECT_EQ(ch, 't');
  list()->SelB = pos;
  list()->SelE = pos + 3;
  EXPECT_EQ(list()->GetSelLength(), 3);
}

TEST_F(TableTest, LinkInTheCaptionIsHitAboveOrBelowTheRows) {
  for (bool on_top : {true, false}) {
    ParsedDoc fresh;
    std::swap(doc.list, fresh.list);
    doc.Parse("<A HREF=\"cap.htm\">caption link</A>");
    std::vector<TSectionBase*> moved;
    while (!list()->Empty()) moved.push_back(list()->Extract(0));
    ThtmlTable* t = MakeTable({{AttrCode::Align, 0, "center"}}, {{C{10, 40, 50}}});
    for (TSectionBase* s : moved) t->CaptionCell->Cell->Add(s);
    t->CaptionOnTop = on_top;
    Layout(600);
    TBitmap bmp(600, 300);
    list()->Draw(bmp.Canvas(), Rect(0, 0, 600, 300), 600, 0, 0);
    int pos = list()->FindString(0, "link", false);
    ASSERT_GE(pos, 0);
    int x = 0, y = 0;
    ASSERT_TRUE(list()->CursorToXY(doc.Canvas(), pos, x, y));
    if (on_top) {
      EXPECT_LT(y, t->CaptionHeight);
    } else {
      EXPECT_GE(y, t->BodyHeight);
    }
    TFormControlBase* fc = nullptr;
    TUrlTarget* url = nullptr;
    ASSERT_TRUE(list()->GetURL(doc.Canvas(), x + 2, y + 2, fc, url)) << on_top;
    std::unique_ptr<TUrlTarget> owned(url);
    EXPECT_EQ(url->URL, "cap.htm");
    // The rows' zone does not answer for the caption, nor the caption for
    // the rows.
    int row_y = on_top ? t->CaptionHeight + 10 : 10;
    EXPECT_FALSE(list()->GetURL(doc.Canvas(), x + 2, row_y, fc, url));
    std::swap(doc.list, fresh.list);
  }
}

}  // namespace
