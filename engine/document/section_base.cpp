/*
 * Default behaviour for sections that hold no text of their own, and the forced page break. The
 * base layout reports the stored SectionHeight as both its height and its draw height and claims
 * the indent manager's full width. The base draw records its top and advances Y by that height.
 * Every hit test, search and position query answers "none" (false or -1). TPage adds one step to
 * drawing: while printing, a break that lands inside the printed rectangle can pull the document's
 * PageBottom up to it.
 */
#include "engine/document/section_base.h"

#include "engine/document/indent_manager.h"
#include "engine/document/section_list.h"

TSectionBase::TSectionBase(TSectionList* master) : ParentSectionList(master) {}

TSectionBase::TSectionBase(TSectionList* master, const TSectionBase& source)
    : ParentSectionList(master), SectionHeight(source.SectionHeight) {}

TSectionBase* TSectionBase::CreateCopy(TSectionList* master) const {
  return new TSectionBase(master, *this);
}

void TSectionBase::CopyToClipboard() {}

int TSectionBase::DrawLogic(TCanvas&, int, IndentManager& imgr, int& max_width, int& curs) {
  // Curs is read but not advanced, so a base section adds no character positions to the running
  // count.
  StartCurs = curs;
  DrawHeight = SectionHeight;
  max_width = imgr.Width;
  return SectionHeight;
}

int TSectionBase::Draw(TCanvas&, const TRect&, IndentManager&, int, int y) {
  DrawTop = y;
  return y + SectionHeight;
}

bool TSectionBase::GetURL(TCanvas&, int, int, TFormControlBase*&, TUrlTarget*&) { return false; }

bool TSectionBase::PtInObject(int, int, TObject*&, int&, int&) { return false; }

int TSectionBase::FindCursor(TCanvas&, int, int, int&, int&, TCell*&) { return -1; }

int TSectionBase::FindString(int, const std::string&, bool) { return -1; }

bool TSectionBase::CursorToXY(TCanvas&, int, int&, int&) { return false; }

bool TSectionBase::GetChAtPos(int, char&, TObject*&) { return false; }

void TSectionBase::UpdateFonts() { UpdateSpacing(); }

void TSectionBase::UpdateSpacing() {}

void TSectionBase::MinMaxWidth(TCanvas&, int& min, int& max) {
  min = 0;
  max = 0;
}

void TSectionBase::SetParent(TSectionList* list) {
  ParentSectionList = list;
  // Spacing depends on the owning document's base font size, so it is derived again whenever the
  // owner changes.
  UpdateSpacing();
}

TSectionBase* TPage::CreateCopy(TSectionList* master) const { return new TPage(master, *this); }

int TPage::Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) {
  int result = TSectionBase::Draw(canvas, arect, imgr, x, y);
  TSectionList* list = ParentSectionList;
  if (list && list->Printing) {
    // The break's document Y less the document's offset; with y 1200 and YOff 1000 this is 200,
    // which lies inside a rect from 0 to 1000. A break within 5 pixels of the top leaves
    // PageBottom unchanged, and PageBottom only ever moves up.
    int ypos = y - list->YOff;
    if (ypos > arect.Top + 5 && ypos < arect.Bottom && y < list->PageBottom) list->PageBottom = y;
  }
  return result;
}
