// Drawing, hit tests and the text operations of a table: every one walks
// the caption and the cells and hands the work to the cells' own TCell.
#include <algorithm>
#include <optional>

#include "engine/document/draw_utils.h"
#include "engine/tables/html_table.h"
#include "engine/document/section_list.h"

// Draws one row of cells left to right, with item i at the left of column i. Cell contents get
// document y, while the background fill, the bevel and the cut from the border region use screen
// y, which is y minus the list's YOff. Each drawn cell's box is subtracted from border_region, so
// that only the gaps between cells remain for the caller to fill.
void TCellList::DrawRow(ThtmlTable& table, TCanvas& canvas, const TRect& arect, int x, int y,
                        TRegion* border_region) {
  // Places is read by item index below, so a row without placed geometry draws nothing.
  if (!Placed()) return;
  TSectionList* list = table.ParentSectionList;
  const int yoff = list ? list->YOff : 0;
  const int s = table.Spacing;
  const int p = table.Padding;
  int cx = x;
  // The bound on ColumnCount keeps the reads of Places and ColWidths within the table's columns,
  // even if a row holds more items.
  for (int i = 0; i < Count() && i < table.ColumnCount; ++i) {
    TCellObj* cell = Items(i);
    const TCellPlace& place = Places[static_cast<size_t>(i)];
    if (!cell->Cell->Empty() && cell->ColSpan > 0) {
      int top = y - yoff;
      if (cell->Cell->BkGnd) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(cell->Cell->BkColor | clPaletteFlag);
        // The +1 takes the fill through the last pixel column and row of the cell. For example, cx
        // 100, spacing 2 and CellWidth 50 fill x from 102 to 151.
        canvas.FillRect(Rect(cx + s, top + s, cx + place.CellWidth + 1, top + place.CellHeight + 1));
      }
      // Content width drops the spacing and both paddings. For example, CellWidth 50, spacing 2
      // and padding 3 give 42 pixels, starting at cx + 5.
      cell->Cell->Draw(canvas, arect, place.CellWidth - s - 2 * p, cx + s + p,
                       y + s + p + place.ContentOffsetY);
      if (table.Bordered && list)
        RaisedRect(*list, canvas,
                   Rect(cx + s - 1, top + s - 1, cx + place.CellWidth, top + place.CellHeight),
                   false);
      // The spacing colour shows only between cells: the cell's box (with
      // its bevel when bordered) is kept out of it.
      if (border_region) {
        // When bordered, the bevel drawn one pixel outside the cell (at s - 1) is also kept out of
        // the spacing colour.
        int edge = table.Bordered ? 1 : 0;
        *border_region = border_region->Subtracted(TRegion::FromRect(
            Rect(cx + s - edge, top + s - edge, cx + place.CellWidth + 1, top + place.CellHeight + 1)));
      }
    }
    // The column width is added even for skipped empty or zero-span cells, so later items still
    // line up with their columns.
    cx += table.ColWidths[static_cast<size_t>(i)];
  }
}

// Returns y + SectionHeight whether or not anything is drawn, so the caller advances by the same
// amount in every case.
int ThtmlTable::Draw(TCanvas& canvas, const TRect& arect, IndentManager&, int x, int y) {
  TSectionList* list = ParentSectionList;
  const int result = y + SectionHeight;
  const int yoff = list ? list->YOff : 0;
  const bool printing = list && list->Printing;
  const int height = DrawHeight;  // a floating table has no section height of its own
  const int middle = (arect.Top + arect.Bottom) / 2;
  // When printing, a block that starts below the middle of the page, runs past PageBottom and is
  // shorter than a page moves to the next page. For example, a page from 0 to 1000 has its middle
  // at 500; a top at 600 with height 300 and PageBottom 800 breaks.
  auto breaks_page = [&](int top, int h) {
    return printing && top - yoff > middle && top + h > list->PageBottom && h < arect.Height();
  };
  if (breaks_page(y, height)) {
    // PageBottom only moves up, so the current page ends just above the table.
    if (y < list->PageBottom) list->PageBottom = y;
    return result;
  }
  if (y - yoff >= arect.Bottom || y - yoff + height <= arect.Top) return result;
  if (printing && y >= list->PageBottom) return result;

  // DrawTop, LastX and LastY keep where the table was drawn. CellAt and HitCell measure x from
  // LastX.
  DrawTop = y;
  LastX = x + ColumnsLeft;
  LastY = y;
  int rows_top = y;
  if (CaptionOnTop) {
    CaptionCell->Cell->Draw(canvas, arect, BoxWidth, x + BoxLeft, y);
    rows_top += CaptionHeight;
  }
  std::optional<TRegion> region;
  if (BorderColorSet)
    region = TRegion::FromRect(Rect(LastX, std::max(arect.Top - 1, rows_top - yoff), LastX + ColumnsWidth,
                                    std::min(arect.Bottom, rows_top - yoff + BodyHeight)));
  int row_y = rows_top;
  for (int k = 0; k < Rows.Count(); ++k) {
    TCellList* row = Rows[k];
    if (breaks_page(row_y, row->MaxSpanHeight)) {
      // The first row breaks at its own top; a later row breaks half a spacing above it, between
      // the rows.
      int page_break = k == 0 ? row_y : row_y + Spacing / 2;
      if (page_break < list->PageBottom) list->PageBottom = page_break;
    }
    bool below_break = printing && row_y >= list->PageBottom;
    bool outside = row_y - yoff >= arect.Bottom || row_y - yoff + row->MaxSpanHeight <= arect.Top;
    if (!below_break && !outside) row->DrawRow(*this, canvas, arect, LastX, row_y, region ? &*region : nullptr);
    // Rows that are skipped still advance row_y, so the rows below keep their place.
    row_y += row->RowHeight;
  }
  if (region) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(BorderColor | clPaletteFlag);
    canvas.FillRegion(*region);
  }
  if (Bordered && list)
    RaisedRect(*list, canvas,
               Rect(LastX, rows_top - yoff, LastX + ColumnsWidth - 1, rows_top - yoff + BodyHeight - 1),
               true);
  // A caption below the body is drawn after the rows, the fill and the bevel, at the body's
  // bottom.
  if (!CaptionOnTop) CaptionCell->Cell->Draw(canvas, arect, BoxWidth, x + BoxLeft, rows_top + BodyHeight);
  return result;
}

// y is measured from the top of the rows. cell_y is returned in the cell's content coordinates,
// with the spacing, padding and ContentOffsetY that DrawRow adds taken back out. A point in the
// spacing, or below every row, gives nullptr.
TCellObj* ThtmlTable::CellAt(int x, int y, int& cell_y) {
  int row_top = 0;
  for (const auto& row : Rows) {
    // Rows are scanned top down, so once a row starts below y no later row can hold it.
    if (row_top > y) break;
    if (row->Placed()) {
      int cx = LastX;
      for (int i = 0; i < row->Count() && i < ColumnCount; ++i) {
        const TCellPlace& place = row->Places[static_cast<size_t>(i)];
        if (x >= cx && x < cx + place.CellWidth && y >= row_top && y < row_top + place.CellHeight) {
          cell_y = y - row_top - Spacing - Padding - place.ContentOffsetY;
          return row->Items(i);
        }
        cx += ColWidths[static_cast<size_t>(i)];
      }
    }
    row_top += row->RowHeight;
  }
  return nullptr;
}

// y is measured from the table's top and x in drawing coordinates. A caption on top takes y below
// CaptionHeight; a caption below takes y from BodyHeight onward, since the body then starts at 0.
TCell* ThtmlTable::HitCell(int x, int y, int& content_y) {
  if (y < 0 || y >= DrawHeight) return nullptr;
  bool in_caption = CaptionOnTop ? y < CaptionHeight : y >= BodyHeight;
  if (in_caption) {
    // Since LastX is x + ColumnsLeft, this left edge is the x + BoxLeft at which Draw placed the
    // caption.
    int left = LastX + BoxLeft - ColumnsLeft;
    if (x < left || x > left + BoxWidth) return nullptr;
    content_y = CaptionOnTop ? y : y - BodyHeight;
    return CaptionCell->Cell.get();
  }
  if (x < LastX || x > LastX + ColumnsWidth) return nullptr;
  // Removes a top caption's height, so the y passed to CellAt is relative to the first row.
  int rows_y = y - (CaptionOnTop ? CaptionHeight : 0);
  TCellObj* cell = CellAt(x, rows_y, content_y);
  return cell ? cell->Cell.get() : nullptr;
}

bool ThtmlTable::GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
                        TUrlTarget*& url_target) {
  int content_y = 0;
  TCell* cell = HitCell(x, y, content_y);
  return cell && cell->GetURL(canvas, x, content_y, form_control, url_target);
}

bool ThtmlTable::PtInObject(int x, int y, TObject*& obj, int& ix, int& iy) {
  int content_y = 0;
  TCell* cell = HitCell(x, y, content_y);
  return cell && cell->PtInObject(x, content_y, obj, ix, iy);
}

int ThtmlTable::FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height,
                           TCell*& cell) {
  int content_y = 0;
  TCell* hit = HitCell(x, y, content_y);
  if (!hit) return -1;
  int pos = hit->FindCursor(canvas, x, content_y, line_y, line_height, cell);
  // Moves line_y from the cell's coordinates back to the table's by adding the cell's offset. For
  // example, y 120 with content_y 30 adds 90.
  line_y += y - content_y;
  return pos;
}

// Visits the top caption, then the cells row by row, then a bottom caption, which is the text
// order. It stops at the first call that returns true and reports whether any did.
template <class F>
bool ThtmlTable::ForEachCellInTextOrder(F f) {
  if (CaptionOnTop && f(*CaptionCell->Cell)) return true;
  for (const auto& row : Rows)
    for (const auto& cell : *row)
      if (f(*cell->Cell)) return true;
  return !CaptionOnTop && f(*CaptionCell->Cell);
}

void ThtmlTable::CopyToClipboard() {
  // The lambda returns false, so every cell is visited.
  ForEachCellInTextOrder([](TCell& cell) {
    cell.CopyToClipboard();
    return false;
  });
}

int ThtmlTable::FindString(int from, const std::string& text, bool match_case) {
  int found = -1;
  // Stops at the first cell with a hit, so the match earliest in text order is returned; -1 when
  // no cell matches.
  ForEachCellInTextOrder([&](TCell& cell) {
    found = cell.FindString(from, text, match_case);
    return found >= 0;
  });
  return found;
}

bool ThtmlTable::CursorToXY(TCanvas& canvas, int position, int& x, int& y) {
  // A table with no text, or a position past its end, is not searched.
  if (Len == 0 || position > StartCurs + Len) return false;
  return ForEachCellInTextOrder([&](TCell& cell) { return cell.CursorToXY(canvas, position, x, y); });
}

bool ThtmlTable::GetChAtPos(int position, char& ch, TObject*& obj) {
  if (Len == 0 || position < StartCurs || position > StartCurs + Len) return false;
  if (CaptionCell->Cell->GetChAtPos(position, ch, obj)) return true;
  for (const auto& row : Rows)
    for (const auto& cell : *row)
      if (cell->Cell->GetChAtPos(position, ch, obj)) return true;
  return false;
}

void ThtmlTable::UpdateFonts() {
  for (const auto& row : Rows)
    for (const auto& cell : *row) cell->UpdateFonts();
  CaptionCell->UpdateFonts();
}
