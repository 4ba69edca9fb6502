/*
 * Implements TCell, an owning list of sections stacked top to bottom, and TCellObj, one table cell
 * read from its attributes. Hit tests, cursor lookups and drawing all walk the sections in order
 * and add up each SectionHeight to turn a cell Y into a Y inside one section, so they rely on the
 * heights that DoLogic last set. DoLogic also sets the indentation manager's Width, StartCurs and
 * Len, which Draw and GetChAtPos read later. Adding a section or making a cell counts it against
 * the document's cap; copying for another document counts nothing.
 */
#include "engine/document/cell.h"

#include <algorithm>

#include "engine/markup/attributes.h"
#include "engine/base/engine_utils.h"
#include "engine/markup/html_tables.h"
#include "engine/document/section_list.h"

TCell::TCell(TSectionList* master) : MasterList(master), IMgr(std::make_unique<IndentManager>()) {}

TCell::TCell(TSectionList* master, const TCell& source) : TCell(master) {
  BaseFontSize = source.BaseFontSize;
  // Each section is copied for the new document and added straight to the list, without BeforeAdd
  // and without counting.
  for (const auto& section : source) TFreeList::Add(section->CreateCopy(master));
}

TCell::~TCell() = default;

void TCell::Add(TSectionBase* section) {
  if (!section) return;
  // BeforeAdd runs before the section joins the list; SetParent binds it to the document after.
  section->BeforeAdd();
  TFreeList::Add(section);
  section->SetParent(MasterList);
  // Counted once taken: a section may already be named by an anchor, so it
  // is kept even when it is the one that reaches the cap (which raises
  // EDocumentTooLarge and ends the build).
  if (MasterList) MasterList->CountSection();
}

void TCell::UpdateFonts() {
  for (const auto& section : *this) section->UpdateFonts();
}

TSectionBase* TCell::FindSectionAtPosition(int y, int& section_top, int& index) const {
  // A Y exactly on a boundary belongs to the lower section. With heights 20 and 30, Y 20 gives
  // index 1 with top 20, and Y 50 gives nil.
  int top = 0;
  for (int i = 0; i < Count(); ++i) {
    TSectionBase* section = Items(i);
    if (top + section->SectionHeight > y) {
      section_top = top;
      index = i;
      return section;
    }
    top += section->SectionHeight;
  }
  return nullptr;
}

bool TCell::GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
                   TUrlTarget*& url_target) {
  // Both outputs are cleared first, so a miss always returns nils.
  form_control = nullptr;
  url_target = nullptr;
  int top = 0;
  for (const auto& section : *this) {
    // The hit test uses DrawHeight, but the next section's top still advances by SectionHeight.
    if (y >= top && y < top + section->DrawHeight &&
        section->GetURL(canvas, x, y - top, form_control, url_target))
      return true;
    top += section->SectionHeight;
  }
  return false;
}

bool TCell::PtInObject(int x, int y, TObject*& obj, int& ix, int& iy) {
  int top = 0;
  for (const auto& section : *this) {
    if (y >= top && y < top + section->DrawHeight && section->PtInObject(x, y - top, obj, ix, iy))
      return true;
    top += section->SectionHeight;
  }
  return false;
}

int TCell::FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height,
                      TCell*& cell) {
  int top, index;
  TSectionBase* section = FindSectionAtPosition(y, top, index);
  // -1 when Y lies below every section.
  if (!section) return -1;
  cell = nullptr;
  int pos = section->FindCursor(canvas, x, y - top, line_y, line_height, cell);
  // The section answers in its own coordinates, so line_y is moved back into the cell's.
  line_y += top;
  // A nested cell reported by the section is kept; otherwise the hit is in this cell.
  if (pos >= 0 && !cell) cell = this;
  return pos;
}

int TCell::FindString(int from, const std::string& text, bool match_case) {
  // Positions are document-wide cursor counts, so the first section that finds the text gives the
  // answer.
  for (const auto& section : *this) {
    int pos = section->FindString(from, text, match_case);
    if (pos >= 0) return pos;
  }
  return -1;
}

bool TCell::CursorToXY(TCanvas& canvas, int position, int& x, int& y) {
  for (const auto& section : *this)
    if (section->CursorToXY(canvas, position, x, y)) return true;
  return false;
}

bool TCell::GetChAtPos(int position, char& ch, TObject*& obj) {
  // StartCurs and Len come from the last DoLogic; a position just past the last character is still
  // accepted.
  if (position < StartCurs || position > StartCurs + Len) return false;
  for (const auto& section : *this)
    if (section->GetChAtPos(position, ch, obj)) return true;
  return false;
}

void TCell::CopyToClipboard() {
  TSectionList* list = MasterList;
  // With no selection (SelB not below SelE) nothing is copied.
  if (!list || list->SelB >= list->SelE) return;
  for (const auto& section : *this) {
    // Sections are in cursor order, so the walk stops at the first one starting past the
    // selection. Only sections overlapping it are copied.
    if (section->StartCurs >= list->SelE) break;
    if (section->StartCurs + section->Len > list->SelB) section->CopyToClipboard();
  }
}

int TCell::DoLogic(TCanvas& canvas, int y, int width, int& max_width, int& curs) {
  // The indentation manager starts each layout empty, spanning 0..width.
  IMgr->Clear();
  IMgr->Reset(0, width);
  IMgr->Width = width;
  StartY = y;
  StartCurs = curs;
  max_width = 0;
  int sum = 0;
  for (const auto& section : *this) {
    int sw = 0;
    // Each section is placed just below the ones before it and moves curs past its own text.
    sum += section->DrawLogic(canvas, y + sum, *IMgr, sw, curs);
    max_width = std::max(max_width, sw);
  }
  Len = curs - StartCurs;
  // Images that reach below the last section make the cell taller: sum 100 with the lowest image
  // ending at y + 140 gives 140.
  return std::max(sum, IMgr->ImageBottom() - y);
}

void TCell::MinMaxWidth(TCanvas& canvas, int& min, int& max) {
  min = 0;
  max = 0;
  for (const auto& section : *this) {
    int mn = 0, mx = 0;
    section->MinMaxWidth(canvas, mn, mx);
    // Min and max are each the largest over all sections, taken independently.
    min = std::max(min, mn);
    max = std::max(max, mx);
  }
}

int TCell::Draw(TCanvas& canvas, const TRect& arect, int clip_width, int x, int y) {
  // Width is the one set by DoLogic; each section returns the Y at which the next one starts.
  IMgr->Reset(x, x + IMgr->Width);
  IMgr->ClipWidth = clip_width;
  for (const auto& section : *this) y = section->Draw(canvas, arect, *IMgr, x, y);
  return y;
}

TCellObj::TCellObj(TSectionList* master, const TAttributeList& attributes, int valign)
    : VAlign(valign), Cell(std::make_unique<TCell>(master)) {
  // Every table cell counts against the document's cap (which may end the
  // build here, before the cell is anyone's).
  if (master) master->CountTableCell();
  for (const auto& a : attributes) {
    switch (a->Which) {
      case AttrCode::BgColor: {
        uint32_t color = 0;
        // BkGnd is set only when the colour parses.
        Cell->BkGnd = ColorFromText(a->Name, color);
        if (Cell->BkGnd) Cell->BkColor = static_cast<TColor>(color);
        break;
      }
      case AttrCode::ColSpan:
        // Spans of 1 or less keep the default 1, and larger ones are capped: COLSPAN 50 gives 31.
        if (a->Value > 1) ColSpan = std::min(a->Value, MaxColSpan);
        break;
      case AttrCode::RowSpan:
        if (a->Value > 1) RowSpan = std::min(a->Value, MaxRowSpan);
        break;
      case AttrCode::Width:
        // Pixel widths are capped at MaxHtmlPixels and percentages must be 1..100; anything else
        // leaves Wd 0.
        if (a->Name.find('%') == std::string::npos) {
          if (a->Value > 0) Wd = std::min(a->Value, MaxHtmlPixels);
        } else if (a->Value >= 1 && a->Value <= 100) {
          Wd = a->Value;
          WidthIsPercent = true;
        }
        break;
      case AttrCode::Height:
        // A negative HEIGHT becomes 0.
        SpecHt = IntClamp(a->Value, 0, MaxHtmlPixels);
        break;
      default:
        break;
    }
  }
}

TCellObj::TCellObj(TSectionList* master, FillerTag, int row_span)
    : ColSpan(0), RowSpan(row_span), Cell(std::make_unique<TCell>(master)) {
  // The count rises directly instead of through CountTableCell. A filler spans no columns (ColSpan
  // 0).
  if (master) ++master->TableCellCount;
}

TCellObj::TCellObj(TSectionList* master, const TCellObj& source)
    : ColSpan(source.ColSpan),
      RowSpan(source.RowSpan),
      SpecHt(source.SpecHt),
      Wd(source.Wd),
      WidthIsPercent(source.WidthIsPercent),
      VAlign(source.VAlign),
      Cell(std::make_unique<TCell>(master, *source.Cell)) {
  // The background colour is not carried over, so the copy draws none.
  Cell->BkGnd = false;
}
