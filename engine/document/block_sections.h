// The small sections the document builder places between and around
// paragraphs: vertical space for paragraphs and headings, the horizontal
// rule, the preformatted line and the list items with their bullets and
// numbers. Their heights scale with the document's base font size, so a
// change of the default size re-spaces the document (UpdateSpacing).
#pragma once

#include "engine/markup/attributes.h"
#include "engine/document/paragraph_section.h"

// Space before and after a paragraph: 14 pixels at base size 12.
class TParagraphSpace : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  TSectionBase* CreateCopy(TSectionList* master) const override;
  void CopyToClipboard() override;
  void UpdateSpacing() override;
};

// Space around a heading of level 0..6.
class THeadingSpace : public TSectionBase {
 public:
  THeadingSpace(TSectionList* master, int level);
  THeadingSpace(TSectionList* master, const THeadingSpace& source);
  TSectionBase* CreateCopy(TSectionList* master) const override;
  void CopyToClipboard() override;
  void UpdateSpacing() override;
  int HeadingLevel;
};

// HR: an engraved or coloured rule, full width or a centred part of it.
class THorzLine : public TSectionBase {
 public:
  THorzLine(TSectionList* master, const TAttributeList& attributes);
  THorzLine(TSectionList* master, const THorzLine& source);
  TSectionBase* CreateCopy(TSectionList* master) const override;
  void CopyToClipboard() override;
  int Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) override;
  void UpdateSpacing() override;
  int Thickness = 2;
  int Width = -1;  // pixels or percent; -1 full
  bool Percent = false;
  TColor Color = 0;
  bool HasColor = false;
};

// One line of a PRE block (and of a plain-text document): blanks kept,
// never wrapped.
class TPreFormated : public TSection {
 public:
  using TSection::TSection;
  TSectionBase* CreateCopy(TSectionList* master) const override;
  void AddText(const std::string& text) override;
  int DrawLogic(TCanvas& canvas, int y, IndentManager& imgr, int& max_width, int& curs) override;
  void MinMaxWidth(TCanvas& canvas, int& min, int& max) override;
  void BeforeAdd() override;
  // The widest minimum a preformatted line reports.
  static constexpr int MaxMinWidth = 500;
};

// A bulleted list item (UL, DIR, MENU, BLOCKQUOTE); a PLAIN list's items
// have no bullet.
class TUListItem : public TSection {
 public:
  TUListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
             TFontStyles style_flags);
  TUListItem(TSectionList* master, const TUListItem& source);
  TSectionBase* CreateCopy(TSectionList* master) const override;
  bool Plain = false;

 protected:
  void DrawListMarker(TCanvas& canvas, int left, int line_bottom, int line_height,
                      int baseline) override;
};

// A DD or DT item: indented, no marker.
class TDListItem : public TUListItem {
 public:
  TDListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
             TFontStyles style_flags);
  TDListItem(TSectionList* master, const TDListItem& source);
  TSectionBase* CreateCopy(TSectionList* master) const override;

 protected:
  void DrawListMarker(TCanvas&, int, int, int, int) override {}
};

// A numbered item of an OL: "1", "A", "a", "I" or "i" numbering.
class TOListItem : public TUListItem {
 public:
  TOListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
             TFontStyles style_flags, char numbering_type, int number);
  TOListItem(TSectionList* master, const TOListItem& source);
  TSectionBase* CreateCopy(TSectionList* master) const override;
  // The item's number as its marker shows it, with the full stop.
  std::string MarkerText() const;
  char NumberType = '1';

 protected:
  void DrawListMarker(TCanvas& canvas, int left, int line_bottom, int line_height,
                      int baseline) override;
};

// The colour of a bullet at a list level on a light background, or -1
// where the canvas colours stay.
TColor BulletColorForLevel(int level);
// Whether bullets are filled: the document's background is light.
bool LightBackground(TColor background);
