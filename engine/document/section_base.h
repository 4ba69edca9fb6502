// TSectionBase: one section of the document model (a paragraph, a block, a
// table or a page break), and TPage, the forced page break. Sections are
// laid out by DrawLogic, drawn by Draw and asked what lies at a point or a
// character position. These virtual operations are the one signature every
// kind of section follows; Y is always a document Y, X a canvas X.
//
// Argument order throughout the engine: the canvas first, X before Y (in
// CursorToXY too), results passed by reference last. The cell's layout is
// DoLogic(canvas, Y, Width, MaxWidth, Curs) and its drawing
// Draw(canvas, ARect, ClipWidth, X, Y).
#pragma once

#include <string>

#include "platform/core/string_list.h"
#include "platform/gui/canvas.h"

class TSectionList;
class TCell;
class IndentManager;
class TUrlTarget;
class TFormControlBase;

class TSectionBase : public TObject {
 public:
  explicit TSectionBase(TSectionList* master);
  // The copy constructor of slot 0: copies the section height.
  TSectionBase(TSectionList* master, const TSectionBase& source);

  // 0: a copy of this section for another document (printing).
  virtual TSectionBase* CreateCopy(TSectionList* master) const;
  // 1: hands the selected text to the document's text sink.
  virtual void CopyToClipboard();
  // 2: lays the section out at document Y; Curs is the running character
  // position (in: this section's start; out: the next section's);
  // MaxWidth receives the width the section needs. Returns the height.
  virtual int DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs);
  // 3: draws at canvas X and document Y inside ARect; returns the next Y.
  virtual int Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y);
  // 4: the link or form control at X, Y (Y relative to the section's top).
  // A returned TUrlTarget belongs to the caller.
  virtual bool GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
                      TUrlTarget*& url_target);
  // 5: the object (image) at X, Y (Y relative), with the offsets inside it.
  virtual bool PtInObject(int x, int y, TObject*& obj, int& ix, int& iy);
  // 6: the character position at X, Y (Y relative), with the top and height
  // of its line (relative) and the cell that holds it when a nested cell
  // answered; -1 for none.
  virtual int FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height,
                         TCell*& cell);
  // 7: the position of Text at or after From; -1 for none.
  virtual int FindString(int from, const std::string& text, bool match_case);
  // 8: the canvas X and document Y of a character position.
  virtual bool CursorToXY(TCanvas& canvas, int position, int& x, int& y);
  // 9: the character at a position and the object that holds it.
  virtual bool GetChAtPos(int position, char& ch, TObject*& obj);
  // 10: fonts re-derived from the document's settings.
  virtual void UpdateFonts();
  // 11: spacing re-derived from the document's base font size.
  virtual void UpdateSpacing();
  // 12: the narrowest and the widest width the section can be laid out in.
  virtual void MinMaxWidth(TCanvas& canvas, int& min, int& max);

  // Not slots of their own: a text section finishes its text when it joins
  // a cell (an empty preformatted section gets one blank, any text its
  // closing NUL), and answers for the line that holds a Y offset inside it
  // (its top relative to the section). Other sections have no lines.
  virtual void BeforeAdd() {}
  virtual bool FindLineTop(int y_offset, int& line_top) {
    (void)y_offset;
    (void)line_top;
    return false;
  }

  // Sets the owning document and re-derives the spacing.
  void SetParent(TSectionList* list);

  TSectionList* ParentSectionList;
  int SectionHeight = 0;  // pixels, set by the layout
  int DrawHeight = 0;     // height covered when drawn (floating images may reach lower)
  int DrawTop = 0;        // document Y at which it was last drawn
  int StartCurs = 0;      // document character position of its first character
  int Len = 0;            // number of character positions
};

// A forced page break: while printing, a page break at its Y moves the
// page bottom up to it.
class TPage : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  TSectionBase* CreateCopy(TSectionList* master) const override;
  int Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) override;
};
