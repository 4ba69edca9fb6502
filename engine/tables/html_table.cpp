#include "engine/tables/html_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>

#include "engine/markup/attributes.h"
#include "engine/base/engine_utils.h"
#include "engine/markup/html_tables.h"
#include "engine/document/indent_manager.h"
#include "engine/document/section_list.h"
#include "platform/core/text.h"

namespace {

const TAttributeList& NoAttributes() {
  static const TAttributeList none;
  return none;
}

// A filler of the span grid: no content, no columns of its own.
TCellObj* MakeFiller(TSectionList* master, int row_span) {
  return new TCellObj(master, TCellObj::FillerTag{}, row_span);
}

// Whether the document has made as many table cells as it may: spans then
// end where they are instead of adding fillers.
bool CellsExhausted(const TSectionList* master) {
  return master && master->TableCellCount >= master->TableCellLimit;
}

// Numbers the layouts of a document's outermost tables, with the counters
// the document keeps: a nested table is laid out within the pass of the
// outermost table that holds it, during which the document does not change.
// A table outside a document has no passes (Id 0: nothing is reused).
class LayoutPass {
 public:
  explicit LayoutPass(TSectionList* master) : master_(master) {
    if (master_ && master_->TableLayoutDepth++ == 0) ++master_->TableLayoutPasses;
  }
  ~LayoutPass() {
    if (master_) --master_->TableLayoutDepth;
  }
  LayoutPass(const LayoutPass&) = delete;
  LayoutPass& operator=(const LayoutPass&) = delete;
  uint64_t Id() const { return master_ ? master_->TableLayoutPasses : 0; }

 private:
  TSectionList* master_;
};

}  // namespace

static_assert(ThtmlTable::MaxColumns == 30, "the notice names the column limit");
const char* const ThtmlTable::ColumnsCutNotice =
    "[A table of this page has more than 30 columns: only its first 30 are shown.]";

TCellList::TCellList(const TAttributeList& attributes) {
  if (TAttribute* a = attributes.Find(AttrCode::BgColor)) {
    uint32_t color = 0;
    HasBgColor = ColorFromText(a->Name, color);
    if (HasBgColor) BgColor = static_cast<TColor>(color);
  }
}

ThtmlTable::ThtmlTable(TSectionList* master, int level, TCell* enclosing_cell, int table_align,
                       const TAttributeList& attributes)
    : TSectionBase(master),
      CaptionCell(std::make_unique<TCellObj>(master, NoAttributes(), 0)),
      TableAlign(table_align),
      Level(level),
      EnclosingCell(enclosing_cell) {
  for (const auto& a : attributes) {
    switch (a->Which) {
      case AttrCode::Align:
        if (SameText(a->Name, "CENTER")) {
          TableAlign = 2;
        } else if (SameText(a->Name, "LEFT")) {
          TableAlign = 1;
          Floating = true;
        } else if (SameText(a->Name, "RIGHT")) {
          TableAlign = 3;
          Floating = true;
        }
        break;
      case AttrCode::BgColor: {
        uint32_t color = 0;
        HasBgColor = ColorFromText(a->Name, color);
        if (HasBgColor) BgColor = static_cast<TColor>(color);
        break;
      }
      case AttrCode::Border:
        Bordered = a->Value > 0;
        break;
      case AttrCode::CellPadding:
        if (a->Value >= 0) Padding = std::min(a->Value, MaxPadding);
        break;
      case AttrCode::CellSpacing:
        if (a->Value >= 0) Spacing = std::min(a->Value, MaxSpacing);
        break;
      case AttrCode::Width:
        if (a->Name.find('%') != std::string::npos) {
          WidthAttrIsPercent = true;
          if (a->Value >= 1 && a->Value <= 100) WidthAttr = a->Value;
        } else {
          // Any value is kept, within the pixel range a page may ask for.
          WidthAttr = IntClamp(a->Value, -MaxHtmlPixels, MaxHtmlPixels);
        }
        break;
      case AttrCode::BorderColor: {
        uint32_t color = 0;
        BorderColorSet = ColorFromText(a->Name, color);
        if (BorderColorSet) BorderColor = static_cast<TColor>(color);
        break;
      }
      case AttrCode::HSpace:
        SideSpace = std::min(MaxSideSpace, std::abs(IntClamp(a->Value, -MaxSideSpace, MaxSideSpace)));
        break;
      default:
        break;
    }
  }
}

ThtmlTable::ThtmlTable(TSectionList* master, const ThtmlTable& source)
    : TSectionBase(master, source),
      CaptionCell(std::make_unique<TCellObj>(master, *source.CaptionCell)),
      GridDone(source.GridDone),
      Bordered(source.Bordered),
      CaptionOnTop(source.CaptionOnTop),
      ColumnsLeft(source.ColumnsLeft),
      BoxLeft(source.BoxLeft),
      TableAlign(source.TableAlign),
      Floating(source.Floating),
      ColumnCount(source.ColumnCount),
      ColumnsWidth(source.ColumnsWidth),
      BoxWidth(source.BoxWidth),
      WidthAttr(source.WidthAttr),
      WidthAttrIsPercent(source.WidthAttrIsPercent),
      HasFixedCellWidths(source.HasFixedCellWidths),
      CaptionHeight(source.CaptionHeight),
      BodyHeight(source.BodyHeight),
      Padding(source.Padding),
      Spacing(source.Spacing),
      CaptionMinWidth(source.CaptionMinWidth),
      ColWidths(source.ColWidths),
      ColPercents(source.ColPercents),
      SideSpace(source.SideSpace),
      Level(source.Level) {
  DrawHeight = source.DrawHeight;
  for (const auto& row : source.Rows) {
    auto* copy = new TCellList;
    copy->RowHeight = row->RowHeight;
    copy->MaxSpanHeight = row->MaxSpanHeight;
    for (const auto& cell : *row) copy->Add(new TCellObj(master, *cell));
    copy->Places = row->Places;
    Rows.Add(copy);
  }
}

TSectionBase* ThtmlTable::CreateCopy(TSectionList* master) const {
  return new ThtmlTable(master, *this);
}

void ThtmlTable::AddRow(TCellList* row) {
  if (row) Rows.Add(row);
}

void ThtmlTable::InheritBackground() {
  TSectionList* list = ParentSectionList;
  if (list && !list->Printing && !HasBgColor && EnclosingCell && EnclosingCell->BkGnd) {
    HasBgColor = true;
    BgColor = EnclosingCell->BkColor;
  }
}

void ThtmlTable::CutRow(TCellList& row) {
  if (row.Count() <= MaxColumns) return;
  ColumnsCut = true;
  while (row.Count() > MaxColumns) CutCells.Add(row.Extract(row.Count() - 1));
  // A span that ran past the last column ends at it.
  for (int i = 0; i < row.Count(); ++i) {
    TCellObj* cell = row.Items(i);
    cell->ColSpan = std::min(cell->ColSpan, row.Count() - i);
  }
}

void ThtmlTable::CompleteGrid() {
  InheritBackground();
  if (GridDone) return;
  TSectionList* master = ParentSectionList;
  for (const auto& row : Rows) {
    for (const auto& cell : *row) {
      if (row->HasBgColor && !cell->Cell->BkGnd) {
        cell->Cell->BkGnd = true;
        cell->Cell->BkColor = row->BgColor;
      }
    }
    // Every cell takes a column at least: cells past the limit are cut
    // before their spans are filled, so a long row costs no more than a
    // short one.
    CutRow(*row);
    for (int i = row->Count() - 1; i >= 0; --i) {
      TCellObj* cell = row->Items(i);
      if (cell->Wd > 0 && !cell->WidthIsPercent) HasFixedCellWidths = true;
      if (HasBgColor && !cell->Cell->BkGnd) {
        cell->Cell->BkGnd = true;
        cell->Cell->BkColor = BgColor;
      }
      int span = IntClamp(cell->ColSpan, 1, MaxColumns + 1);
      for (int k = 1; k < span; ++k) {
        if (CellsExhausted(master)) {
          cell->ColSpan = k;
          break;
        }
        row->Insert(i + 1, MakeFiller(master, cell->RowSpan));
      }
    }
    CutRow(*row);
  }
  int row_count = Rows.Count();
  auto longest_row = [this] {
    int n = 0;
    for (const auto& row : Rows) n = std::max(n, row->Count());
    return n;
  };
  // Fillers below a row span can lengthen rows; their columns are visited
  // too, so every span of the finished grid has its fillers.
  for (int i = 0; i < longest_row(); ++i) {
    for (int j = 0; j < row_count; ++j) {
      TCellList* row = Rows[j];
      if (i >= row->Count()) continue;
      TCellObj* cell = row->Items(i);
      cell->RowSpan = std::min(cell->RowSpan, row_count - j);
      for (int k = 1; k < cell->RowSpan; ++k) {
        TCellList* below = Rows[j + k];
        if (CellsExhausted(master)) {
          cell->RowSpan = k;
          break;
        }
        while (below->Count() < i) below->Add(MakeFiller(master, 0));
        below->Insert(i, MakeFiller(master, 0));
        CutRow(*below);
      }
    }
  }
  ColumnCount = longest_row();
  GridDone = true;
}

void ThtmlTable::MinMaxWidth(TCanvas& canvas, int& min, int& max) {
  CompleteGrid();
  ColArray mx{}, mn{};
  int total_min = 0, total_max = 0;
  if (!HasFixedCellWidths || WidthAttr != 0)
    MeasurePercent(canvas, total_min, WidthAttrIsPercent ? 0 : WidthAttr, mx, mn, total_max);
  else
    MeasureFixed(canvas, total_min, mx, mn, total_max);
  total_min += Spacing;
  total_max += Spacing;
  if (!WidthAttrIsPercent) {
    total_min = std::max(total_min, WidthAttr);
    total_max = std::max(total_max, WidthAttr);
  }
  int caption_max = 0;
  CaptionCell->Cell->MinMaxWidth(canvas, CaptionMinWidth, caption_max);
  min = std::max(CaptionMinWidth, total_min);
  max = std::max(CaptionMinWidth, total_max);
}

int ThtmlTable::RowHeightForSpan(TCanvas& canvas, TCellList& row, int s, bool& more) {
  int height = 0;
  for (int i = 0; i < row.Count(); ++i) {
    TCellObj* cell = row.Items(i);
    if (cell->ColSpan <= 0) continue;
    TCellPlace& place = row.Places[static_cast<size_t>(i)];
    int last = std::min(i + cell->ColSpan, ColumnCount);
    place.CellWidth = 0;
    for (int k = i; k < last; ++k) place.CellWidth += ColWidths[static_cast<size_t>(k)];
    if (cell->RowSpan == s) {
      int max_width = 0;
      int curs = 0;  // the real positions come with the placing pass
      int content_width = std::max(0, place.CellWidth - 2 * Padding - Spacing + 1);
      place.ContentHeight = cell->Cell->DoLogic(canvas, 0, content_width, max_width, curs);
      height = std::max(height, std::max(place.ContentHeight, cell->SpecHt - 2 * Padding + 2));
    } else if (cell->RowSpan > s) {
      more = true;
    }
  }
  return height;
}

void ThtmlTable::PlaceRowCells(TCanvas& canvas, TCellList& row, int y, int& curs) {
  for (int i = 0; i < row.Count(); ++i) {
    TCellObj* cell = row.Items(i);
    if (cell->Cell->Empty()) continue;
    TCellPlace& place = row.Places[static_cast<size_t>(i)];
    int gap = place.CellHeight - place.ContentHeight - (Spacing + 2 * Padding - 1);
    place.ContentOffsetY = cell->VAlign == 1 ? gap / 2 : cell->VAlign == 2 ? gap : 0;
    int max_width = 0;
    int content_width = std::max(0, place.CellWidth - 2 * Padding - Spacing + 1);
    cell->Cell->DoLogic(canvas, y + Spacing + Padding + place.ContentOffsetY, content_width,
                        max_width, curs);
  }
}

void ThtmlTable::MeasureRows(TCanvas& canvas, int new_width, bool specified) {
  for (const auto& row : Rows) row->Places.assign(static_cast<size_t>(row->Count()), TCellPlace{});
  ComputeColumnWidths(canvas, new_width, specified);
  ColumnsWidth = Spacing;
  for (int i = 0; i < ColumnCount; ++i) ColumnsWidth += ColWidths[static_cast<size_t>(i)];
  int caption_max = 0;
  CaptionCell->Cell->MinMaxWidth(canvas, CaptionMinWidth, caption_max);
  BoxWidth = std::max(ColumnsWidth, CaptionMinWidth);

  // Row heights: single rows first, then each row span that occurs, in
  // ascending order, stretching the rows it covers when its cells need
  // more. A span level no cell has changes nothing and is not visited.
  const int n = Rows.Count();
  const int pad = 2 * Padding + Spacing;
  std::vector<int>& heights = row_heights_;
  heights.assign(static_cast<size_t>(n), 0);
  std::map<int, std::vector<int>> span_rows;  // row span -> rows holding such a cell
  for (int k = 0; k < n; ++k) {
    bool more = false;
    heights[static_cast<size_t>(k)] = RowHeightForSpan(canvas, *Rows[k], 1, more) + pad;
    if (!more) continue;
    for (const auto& cell : *Rows[k])
      if (cell->ColSpan > 0 && cell->RowSpan > 1) {
        auto& rows = span_rows[cell->RowSpan];
        if (rows.empty() || rows.back() != k) rows.push_back(k);
      }
  }
  for (const auto& [s, rows] : span_rows) {
    for (int k : rows) {
      if (k + s > n) continue;
      bool more = false;
      int h = RowHeightForSpan(canvas, *Rows[k], s, more) + pad;
      int sum = 0;
      for (int r = k; r < k + s; ++r) sum += heights[static_cast<size_t>(r)];
      if (sum >= h) continue;
      int share = (h - sum) / s;
      for (int r = k; r < k + s; ++r) heights[static_cast<size_t>(r)] += share;
      heights[static_cast<size_t>(k + s - 1)] += (h - sum) % s;
    }
  }

}

int ThtmlTable::DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs) {
  const int top = y;
  DrawTop = y;
  StartCurs = curs;
  imgr.SetLevel(y, Level);
  int avail = imgr.RightSide(y) - imgr.LeftIndent(y);
  bool specified = WidthAttr >= 1;
  int width = specified ? (WidthAttrIsPercent ? MulDiv(avail, WidthAttr, 100) : WidthAttr) : avail;
  int new_width = std::max(width - Spacing, 20);

  CompleteGrid();
  // One layout of the outermost table is one pass over an unchanging
  // document: a table laid out again in the same pass at the same width
  // (its parent measures its cells, then places them) keeps the column
  // widths and row heights it measured, so nested tables cost a layout
  // per level instead of twice the layout of the level below.
  LayoutPass pass(ParentSectionList);
  bool reuse = pass.Id() != 0 && measured_pass_ == pass.Id() && measured_new_width_ == new_width &&
               measured_specified_ == specified;
  if (!reuse) {
    MeasureRows(canvas, new_width, specified);
    measured_pass_ = pass.Id();
    measured_new_width_ = new_width;
    measured_specified_ = specified;
  }
  const int n = Rows.Count();
  const std::vector<int>& heights = row_heights_;

  CaptionHeight = 0;
  SectionHeight = 0;
  if (CaptionOnTop) {
    int mw = 0;
    CaptionHeight = CaptionCell->Cell->DoLogic(canvas, y, BoxWidth, mw, curs);
    SectionHeight = CaptionHeight;
    y += CaptionHeight;
  }
  int rows_height = 0;
  for (int k = 0; k < n; ++k) {
    TCellList& row = *Rows[k];
    row.RowHeight = heights[static_cast<size_t>(k)];
    SectionHeight += row.RowHeight;
    rows_height += row.RowHeight;
    row.MaxSpanHeight = 0;
    for (int i = 0; i < row.Count(); ++i) {
      TCellObj* cell = row.Items(i);
      TCellPlace& place = row.Places[static_cast<size_t>(i)];
      place.CellHeight = 0;
      for (int r = k; r < std::min(n, k + cell->RowSpan); ++r)
        place.CellHeight += heights[static_cast<size_t>(r)];
      row.MaxSpanHeight = std::max(row.MaxSpanHeight, place.CellHeight);
    }
    PlaceRowCells(canvas, row, y, curs);
    y += row.RowHeight;
  }
  SectionHeight += Spacing;
  BodyHeight = rows_height + Spacing;
  if (!CaptionOnTop) {
    int mw = 0;
    CaptionHeight = CaptionCell->Cell->DoLogic(canvas, top + BodyHeight, BoxWidth, mw, curs);
    SectionHeight += CaptionHeight;
  }

  BoxLeft = 0;
  if (BoxWidth < avail) {
    if (TableAlign == 2) BoxLeft = (avail - BoxWidth) / 2;
    else if (TableAlign == 3) BoxLeft = avail - BoxWidth;
  }
  BoxLeft += imgr.LeftIndent(top);
  ColumnsLeft = BoxLeft + (BoxWidth - ColumnsWidth) / 2;
  Len = curs - StartCurs;
  max_width = BoxWidth;

  DrawHeight = SectionHeight;
  if (Floating) {
    imgr.UpdateTable(top, BoxWidth + SideSpace + 1, TableAlign, SectionHeight);
    SectionHeight = 0;
    return 0;
  }
  return SectionHeight;
}
