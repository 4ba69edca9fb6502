// TSection: the section that holds running text (a paragraph, one line of
// a PRE block, a list item). Its characters live in one buffer with font
// runs anchored at character positions; layout breaks the text into lines
// for the cell's width (through the cell's indentation manager), drawing
// paints the lines with the selection highlighted, and the hit tests,
// searches and copies of the document core are answered per line.
//
// Marker bytes 4 (inline image) and 2 (form control) take one character
// position each; they are put in only by the objects that own them, so
// text handed to AddText never carries them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/markup/attributes.h"
#include "engine/document/fonts.h"
#include "engine/document/doc_objects.h"
#include "engine/document/image_obj.h"
#include "engine/document/section_base.h"

class TSectionList;

// One laid-out line.
struct LineRec {
  int Start = 0;        // index of its first character in the text
  int Ln = 0;           // character count
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineHt = 0;       // line height
  int DrawHeight = 0;   // the line with the floats that start at it
  int Descent = 0;
  int LineX = 0;        // X relative to the cell
  int DrawX = 0;        // canvas X of its start when last drawn (LineX until then)
  int DrawY = 0;        // document Y of its top when last laid out or drawn
  int Total() const { return LineHt + SpaceBefore + SpaceAfter; }
};

class TSection : public TSectionBase {
 public:
  static constexpr int LevelIndent = 35;

  // The first font run is a copy of Font with the builder's style flags
  // added, linked when Link holds a URL.
  TSection(TSectionList* master, int level, int align, const TUrlTarget* link,
           const TMyFont& font, TFontStyles style_flags);
  TSection(TSectionList* master, const TSection& source);
  ~TSection() override;

  TSectionBase* CreateCopy(TSectionList* master) const override;

  // 13: appends text; a leading blank is dropped after a blank or at the
  // start. Marker bytes in the text become blanks.
  virtual void AddText(const std::string& text);
  // An empty section receives one blank; returns the alignment.
  int EnsureText();
  // A new font run from here (or the last run re-fonted when no text
  // followed it) with the style flags and script position added.
  void ChangeFont(const TMyFont& font, TFontStyles style_flags, int script);
  // ChangeFont, then the run linked to Link (anchor start) or unlinked.
  void ChangeLink(const TMyFont& font, TFontStyles style_flags, int script,
                  const TUrlTarget* link);
  // BR CLEAR: "left" 1, "right" 2, any other value 3; none leaves it.
  void SetClear(const TAttributeList& attributes);
  // An inline image at the end of the text (marker 4); Cell is the cell
  // that holds the section. Nothing past the text limit.
  TImageObj* AddImage(const TAttributeList& attributes, TCell* cell);
  // A form control at the end of the text (marker 2); the control stays
  // its form's. False past the text limit (the control is not placed).
  bool AddFormControl(TFormControlBase* control);
  TFormControlBase* ControlAtPos(int pos) const;

  void CopyToClipboard() override;
  int DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs) override;
  int Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) override;
  bool GetURL(TCanvas& canvas, int x, int y, TFormControlBase*& form_control,
              TUrlTarget*& url_target) override;
  int FindCursor(TCanvas& canvas, int x, int y, int& line_y, int& line_height,
                 TCell*& cell) override;
  int FindString(int from, const std::string& text, bool match_case) override;
  bool CursorToXY(TCanvas& canvas, int position, int& x, int& y) override;
  bool GetChAtPos(int position, char& ch, TObject*& obj) override;
  bool PtInObject(int x, int y, TObject*& obj, int& ix, int& iy) override;
  void UpdateFonts() override;
  void MinMaxWidth(TCanvas& canvas, int& min, int& max) override;
  void BeforeAdd() override;
  bool FindLineTop(int y_offset, int& line_top) override;

  const std::string& Text() const { return Buff; }
  const std::vector<LineRec>& Lines() const { return lines_; }

  std::string Buff;
  TFontList Fonts;
  TImageObjList Images;
  std::vector<TFormControlBase*> FormControls;  // in text order, not owned
  int Level = 0;
  int Indent = 0;
  int ItemNo = 0;           // number of an ordered list item
  std::unique_ptr<TMyFont> BaseFont;
  int ListType = 0;         // 0 none, 1 numbered, 2 bulleted, 3 other list item
  int Align = 1;            // 1 left, 2 centre, 3 right
  int Clear = 0;            // 0 none, 1 left, 2 right, 3 both
  int LeftIndentAtTop = 0;  // for list markers
  int YValue = 0;           // document Y of the top at the last layout

 protected:
  // The width of Count characters from Start; trailing blanks left out
  // when asked.
  int FindTextWidth(int start, int count, bool drop_trailing_blanks) const;
  // How many characters from Start fit Width (at least 1).
  int FitCount(int start, int width) const;
  // The layout core: lines for the width in force (PRE passes no limit).
  int LayoutLines(int y, IndentManager& imgr, bool no_wrap, int& max_width);
  // A list item's bullet or number left of the first line (list items
  // draw their own; L is the canvas X of the text's left indent).
  virtual void DrawListMarker(TCanvas& canvas, int left, int line_bottom, int line_height,
                              int baseline) {
    (void)canvas, (void)left, (void)line_bottom, (void)line_height, (void)baseline;
  }
  // Clear space above the first line: down to the bottom of the floats
  // that BR CLEAR names.
  int ClearSpace(int y, const IndentManager& imgr) const;
  void AppendRaw(const std::string& text);
  // The width a marker at Pos takes in a line (a floating image none);
  // -1 when Pos holds no marker.
  int MarkerWidth(int pos) const;
  // The width of [A, B) in Run's font, markers by their objects' widths.
  int PieceWidth(const TFontObj& run, int a, int b) const;
  // Fetches and sizes every image for the width at Y.
  void SizeImages(int y, const IndentManager& imgr, int& max_width);
  // Calls F(run, from, to) for the pieces of [From, To) that one run covers.
  template <class F>
  void ForEachRunPiece(int from, int to, F f) const;
  int LineAt(int y, int& line_top) const;
  // Characters of line I that fit before canvas X; rounds to the nearer
  // character edge when asked.
  int CharsBeforeX(const LineRec& line, int x, bool round) const;

  std::vector<LineRec> lines_;
};
