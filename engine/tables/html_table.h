// ThtmlTable: a TABLE element as one section of its enclosing cell. It owns
// its rows (TCellList), each row its cells (TCellObj, each with its own
// TCell, so tables nest), and a caption cell. The table completes the grid
// of column and row spans, answers the minimum and maximum width its parent
// asks for, spreads the width it is given over at most MaxColumns columns
// (a wider table shows its first MaxColumns, the rest is cut off),
// lays out rows and cells, draws backgrounds, the spacing colour and the
// bevelled borders, answers the document's hit tests through its cells and
// copies itself for printing.
//
// Building one: rows are TCellLists made with the TR attributes, cells are
// TCellObjs added to their row in source order; AddRow takes each finished
// row; the CAPTION content goes into CaptionCell (CaptionOnTop false for
// ALIGN=bottom); the table then joins its enclosing cell with TCell::Add.
//
// Geometry: every column width includes one cell spacing; a cell's box
// starts Spacing pixels into its columns, its content Padding pixels
// further in. The columns are ColumnsWidth = Spacing + the column widths
// wide and are centred in the box (BoxWidth) when the caption is wider.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/cell.h"
#include "engine/base/free_list.h"
#include "engine/document/section_base.h"

class TAttributeList;
class ThtmlTable;

// Where one cell of a row was placed by the last layout.
struct TCellPlace {
  int CellWidth = 0;       // the widths of the columns it spans (spacing included)
  int CellHeight = 0;      // the heights of the rows it spans
  int ContentHeight = 0;   // the height of its content
  int ContentOffsetY = 0;  // the content's offset inside the cell (vertical alignment)
};

// One row. A cell with ColSpan 0 is a filler of the span grid.
class TCellList : public TFreeList<TCellObj> {
 public:
  TCellList() = default;
  // Reads BGCOLOR.
  explicit TCellList(const TAttributeList& attributes);

  int RowHeight = 0;
  int MaxSpanHeight = 0;  // the tallest CellHeight of the row's cells
  bool HasBgColor = false;
  TColor BgColor = 0;

  // One entry per cell, sized by the layout after the grid is complete.
  std::vector<TCellPlace> Places;
  bool Placed() const { return static_cast<int>(Places.size()) == Count(); }

  // Draws the row's cells from canvas X, document Y; returns nothing, the
  // caller advances by RowHeight.
  void DrawRow(ThtmlTable& table, TCanvas& canvas, const TRect& arect, int x, int y,
               TRegion* border_region);
};

class ThtmlTable : public TSectionBase {
 public:
  static constexpr int MaxColumns = 30;
  static constexpr int MaxPadding = 50;
  static constexpr int MaxSpacing = 40;
  static constexpr int MaxSideSpace = 20;
  // What a page with a table cut to MaxColumns says, once.
  static const char* const ColumnsCutNotice;

  // Reads ALIGN, BGCOLOR, BORDER, CELLPADDING, CELLSPACING, WIDTH,
  // BORDERCOLOR and HSPACE. TableAlign is the paragraph alignment in force
  // at the TABLE tag, Level the list nesting level.
  ThtmlTable(TSectionList* master, int level, TCell* enclosing_cell, int table_align,
             const TAttributeList& attributes);
  // The print copy: no background, no spacing colour, no enclosing cell.
  ThtmlTable(TSectionList* master, const ThtmlTable& source);

  // Takes a finished row (nil is ignored).
  void AddRow(TCellList* row);

  TSectionBase* CreateCopy(TSectionList* master) const override;
  void CopyToClipboard() override;
  int DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs) override;
  int Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) override;
  bool GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
              TUrlTarget*& url_target) override;
  bool PtInObject(int x, int y, TObject*& obj, int& ix, int& iy) override;
  int FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height,
                 TCell*& cell) override;
  int FindString(int from, const std::string& text, bool match_case) override;
  bool CursorToXY(TCanvas& canvas, int position, int& x, int& y) override;
  bool GetChAtPos(int position, char& ch, TObject*& obj) override;
  void UpdateFonts() override;
  void MinMaxWidth(TCanvas& canvas, int& min, int& max) override;

  // Fills the span grid once (fillers for COLSPAN and ROWSPAN, row and
  // table backgrounds handed down). Columns past MaxColumns are cut off:
  // their cells go to CutCells, spans end at the last column, and
  // ColumnsCut is set.
  void CompleteGrid();

  using ColArray = std::array<int, MaxColumns + 1>;

  TFreeList<TCellList> Rows;
  std::unique_ptr<TCellObj> CaptionCell;
  bool GridDone = false;
  bool Bordered = false;
  bool CaptionOnTop = true;
  int ColumnsLeft = 0;  // X of the first column relative to the section's X
  int BoxLeft = 0;      // X of the table's box
  int TableAlign = 1;   // 1 left, 2 centre, 3 right
  bool Floating = false;
  int ColumnCount = 0;
  int ColumnsWidth = 0;
  int BoxWidth = 0;
  int WidthAttr = 0;
  bool WidthAttrIsPercent = false;
  bool HasFixedCellWidths = false;
  int CaptionHeight = 0;
  int BodyHeight = 0;
  int Padding = 1;
  int Spacing = 4;
  int CaptionMinWidth = 0;
  ColArray ColWidths{};
  ColArray ColPercents{};
  int SideSpace = 5;
  int Level = 0;
  int LastX = 0;  // canvas X of the columns when last drawn
  int LastY = 0;  // document Y of the table when last drawn
  bool HasBgColor = false;
  TColor BgColor = 0;
  bool BorderColorSet = false;
  TColor BorderColor = 0;
  TCell* EnclosingCell = nullptr;  // not owned
  bool ColumnsCut = false;
  // Cells of the columns cut off: kept (names and controls in them stay
  // valid) but never laid out, drawn or searched.
  TFreeList<TCellObj> CutCells;

 private:
  friend class TCellList;
  // Moves the cells past MaxColumns of a row to CutCells.
  void CutRow(TCellList& row);
  // What the last measuring pass found, and for which layout pass and width.
  std::vector<int> row_heights_;
  uint64_t measured_pass_ = 0;
  int measured_new_width_ = 0;
  bool measured_specified_ = false;
  // Column widths, caption width and row heights for the width the table
  // may take.
  void MeasureRows(TCanvas& canvas, int new_width, bool specified);
  // Calls F(cell, first column, end column) for every cell spanning S
  // columns; true when some cell spans more.
  template <class F>
  bool ForSpanLevel(int s, F f);
  void MeasureFixed(TCanvas& canvas, int& total_min, ColArray& mx, ColArray& mn, int& total_max);
  void MeasurePercent(TCanvas& canvas, int& total_min, int base, ColArray& mx, ColArray& mn,
                      int& total_max);
  void SpreadFixed(const ColArray& mx, const ColArray& mn, int total_min, int total_max,
                   int new_width);
  void SpreadPercent(const ColArray& mx, const ColArray& mn, int new_width);
  // The column widths for the width the table may take (step 4 of layout).
  void ComputeColumnWidths(TCanvas& canvas, int new_width, bool specified);
  void PercentTableWidths(ColArray& mx, ColArray& mn, int& total_min, int& total_max,
                          int new_width);
  int RowHeightForSpan(TCanvas& canvas, TCellList& row, int s, bool& more);
  void PlaceRowCells(TCanvas& canvas, TCellList& row, int y, int& curs);
  void InheritBackground();
  // Text order: the caption on top, the cells row by row, the caption at
  // the bottom. F returns true to stop.
  template <class F>
  bool ForEachCellInTextOrder(F f);
  // The cell of the rows' zone under X, Y (Y relative to the rows' top).
  TCellObj* CellAt(int x, int y, int& cell_y);
  // The cell under X, Y (Y relative to the section) and Y inside its content.
  TCell* HitCell(int x, int y, int& content_y);
};
