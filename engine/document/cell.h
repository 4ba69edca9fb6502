// TCell: an ordered, owning list of sections laid out one below the other,
// with its own indentation manager. The document root (TSectionList), table
// cells and captions are cells. TCellObj is one table cell: spans, sizes,
// alignment and its TCell.
#pragma once

#include <memory>
#include <string>

#include "engine/base/free_list.h"
#include "engine/document/indent_manager.h"
#include "engine/document/section_base.h"

class TAttributeList;

class TCell : public TFreeList<TSectionBase> {
 public:
  explicit TCell(TSectionList* master);
  // A copy of every section for another document.
  TCell(TSectionList* master, const TCell& source);
  ~TCell() override;

  // Appends a section (nil is ignored) and binds it to the document.
  void Add(TSectionBase* section);
  void UpdateFonts();
  // The section that holds document Y, its top and index; nil beyond the end.
  TSectionBase* FindSectionAtPosition(int y, int& section_top, int& index) const;
  bool GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
              TUrlTarget*& url_target);
  bool PtInObject(int x, int y, TObject*& obj, int& ix, int& iy);
  int FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height, TCell*& cell);
  int FindString(int from, const std::string& text, bool match_case);
  bool CursorToXY(TCanvas& canvas, int position, int& x, int& y);
  bool GetChAtPos(int position, char& ch, TObject*& obj);
  void CopyToClipboard();
  // Lays the sections out from document Y in Width; returns the height.
  virtual int DoLogic(TCanvas& canvas, int y, int width, int& max_width, int& curs);
  void MinMaxWidth(TCanvas& canvas, int& min, int& max);
  // Draws the sections from canvas X and document Y; returns the next Y.
  virtual int Draw(TCanvas& canvas, const TRect& arect, int clip_width, int x, int y);

  TSectionList* MasterList;
  int BaseFontSize = 12;  // used by the root
  int StartY = 0;         // Y of its top, set by DoLogic
  int StartCurs = 0;
  int Len = 0;
  std::unique_ptr<IndentManager> IMgr;
  bool BkGnd = false;     // has a background colour (table cells)
  TColor BkColor = 0;
};

class TCellObj : public TObject {
 public:
  // Reads BGCOLOR, COLSPAN, ROWSPAN, WIDTH and HEIGHT; sizes and spans are
  // kept to sane ranges.
  TCellObj(TSectionList* master, const TAttributeList& attributes, int valign);
  // A filler of the span grid, made while a table is laid out: counted
  // against the document's cap but never ending anything (the layout stops
  // making fillers at the cap instead).
  struct FillerTag {};
  TCellObj(TSectionList* master, FillerTag, int row_span);
  // A copy for another document; the copy draws no background.
  TCellObj(TSectionList* master, const TCellObj& source);
  void UpdateFonts() { Cell->UpdateFonts(); }

  // One more than a table's column limit, so a cell asking for more
  // columns than a table may have marks its table as cut instead of being
  // quietly narrowed.
  static constexpr int MaxColSpan = 31;
  static constexpr int MaxRowSpan = 10000;

  int ColSpan = 1;
  int RowSpan = 1;
  int SpecHt = 0;          // HEIGHT
  int Wd = 0;              // WIDTH
  bool WidthIsPercent = false;
  int VAlign = 0;          // 0 top, 1 middle, 2 bottom
  std::unique_ptr<TCell> Cell;
};
