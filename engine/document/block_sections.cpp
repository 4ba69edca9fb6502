/*
 * Implements the small sections that stand between and around paragraphs: paragraph and heading
 * spacing, the horizontal rule, the preformatted line, and the bulleted, definition and numbered
 * list items. Each height is a pixel count at base font size 12, scaled by MulDiv to the
 * document's BaseFontSize whenever UpdateSpacing runs. The spacing sections and the rule add only
 * a line end when copied to the clipboard. List items share TSection's layout and differ only in
 * DrawListMarker: TUListItem draws a round bullet, TDListItem draws nothing, and TOListItem writes
 * its number in the chosen numbering.
 */
#include "engine/document/block_sections.h"

#include <algorithm>

#include "engine/base/engine_utils.h"
#include "engine/markup/html_tables.h"
#include "engine/document/indent_manager.h"
#include "engine/document/section_list.h"

namespace {

// With no document the size is 12, so every scaled height keeps its base pixel count.
int BaseSize(const TSectionList* list) { return list ? list->BaseFontSize : 12; }

void AddLineEnd(TSectionList* list) {
  // Nothing is added when there is no document or no CB.
  if (list && list->CB) list->CB->AddTextCR("", 0);
}

}  // namespace

// ------------------------------------------------------------- spacing

TSectionBase* TParagraphSpace::CreateCopy(TSectionList* master) const {
  return new TParagraphSpace(master, *this);
}
void TParagraphSpace::CopyToClipboard() { AddLineEnd(ParentSectionList); }
// 14 pixels scaled by the base size: base 12 gives 14 and base 18 gives 21.
void TParagraphSpace::UpdateSpacing() { SectionHeight = MulDiv(14, BaseSize(ParentSectionList), 12); }

THeadingSpace::THeadingSpace(TSectionList* master, int level)
    : TSectionBase(master), HeadingLevel(IntClamp(level, 0, 6)) {
  UpdateSpacing();
}
THeadingSpace::THeadingSpace(TSectionList* master, const THeadingSpace& source)
    : TSectionBase(master, source), HeadingLevel(source.HeadingLevel) {}
TSectionBase* THeadingSpace::CreateCopy(TSectionList* master) const {
  return new THeadingSpace(master, *this);
}
void THeadingSpace::CopyToClipboard() { AddLineEnd(ParentSectionList); }
void THeadingSpace::UpdateSpacing() {
  // Indexed by heading level: level 1 gets 16 pixels at base 12 and 32 at base 24.
  static const int kSpace[7] = {8, 16, 12, 10, 8, 6, 4};
  SectionHeight = MulDiv(kSpace[HeadingLevel], BaseSize(ParentSectionList), 12);
}

// ------------------------------------------------------------------ HR

THorzLine::THorzLine(TSectionList* master, const TAttributeList& attributes) : TSectionBase(master) {
  for (const auto& a : attributes) {
    switch (a->Which) {
      case AttrCode::Size:
        // A SIZE outside 1..20 is ignored and the thickness stays at 2.
        if (a->Value >= 1 && a->Value <= 20) Thickness = a->Value;
        break;
      case AttrCode::Width:
        if (a->Value > 0) {
          // A WIDTH without '%' is pixels, capped at MaxHtmlPixels. A percentage above 100 still
          // sets Percent but leaves Width at -1, so the rule is drawn full width.
          if (a->Name.find('%') == std::string::npos) {
            Width = std::min(a->Value, MaxHtmlPixels);
          } else {
            Percent = true;
            if (a->Value <= 100) Width = a->Value;
          }
        }
        break;
      case AttrCode::Color: {
        uint32_t c;
        // A colour that does not parse leaves the rule engraved.
        if (ColorFromText(a->Name, c)) {
          Color = static_cast<TColor>(c);
          HasColor = true;
        }
        break;
      }
      default:
        break;
    }
  }
  // Runs after the attributes because the height depends on Thickness.
  UpdateSpacing();
}

THorzLine::THorzLine(TSectionList* master, const THorzLine& source)
    : TSectionBase(master, source),
      Thickness(source.Thickness),
      Width(source.Width),
      Percent(source.Percent),
      Color(source.Color),
      HasColor(source.HasColor) {}

TSectionBase* THorzLine::CreateCopy(TSectionList* master) const { return new THorzLine(master, *this); }
void THorzLine::CopyToClipboard() { AddLineEnd(ParentSectionList); }
void THorzLine::UpdateSpacing() {
  // Base 12 with thickness 2 gives 20 pixels; thickness 6 gives 24.
  SectionHeight = MulDiv(20, BaseSize(ParentSectionList), 12) + Thickness - 2;
}

int THorzLine::Draw(TCanvas& canvas, const TRect& arect, IndentManager& imgr, int x, int y) {
  // The base section's result is passed back unchanged; the rule is only painted over it.
  int result = TSectionBase::Draw(canvas, arect, imgr, x, y);
  TSectionList* list = ParentSectionList;
  if (!list) return result;
  int yoff = list->YOff;
  // y - yoff is the section's top on the canvas; a section wholly above or below the clip
  // rectangle is skipped.
  if (y - yoff >= arect.Bottom || y - yoff + SectionHeight <= arect.Top) return result;
  // When printing, a rule that starts at or below the page bottom is left for the next page.
  if (list->Printing && y >= list->PageBottom) return result;
  // Centres the rule in its section: height 20 and thickness 2 put its top 9 pixels below the
  // section's top.
  int top = y + (SectionHeight - Thickness) / 2 - yoff;
  int l = imgr.LeftIndent(y), r = imgr.RightSide(y);
  int x1, x2;
  // A full rule stands 10 pixels inside each margin.
  if (Width < 0) {
    x1 = l + 10;
    x2 = r - 10;
  } else {
    // Otherwise it is centred between the margins: with l 0, r 600 and WIDTH 50%, w is 300, x1 150
    // and x2 450.
    int w = Percent ? MulDiv(r - l, Width, 100) : Width;
    x1 = l + (r - l - w) / 2;
    x2 = x1 + w;
  }
  // Pen and brush are saved here and restored after either style is drawn.
  TPen keep_pen = canvas.Pen();
  TBrush keep_brush = canvas.Brush();
  if (HasColor) {
    canvas.Brush().SetColor(Color | clPaletteFlag);
    canvas.FillRect(TRect{x1, top, x2, top + Thickness});
  } else {
    // Engraved style: shadow on the left and top edges and a lighter colour on the right and
    // bottom. Silver replaces the highlight when printing or on a white background.
    TColor bg = ColorToRGB(list->Background);
    bool light = list->Printing || bg == clWhite;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Pen().SetWidth(1);
    canvas.MoveTo(x1, top + Thickness);
    canvas.LineTo(x1, top);
    canvas.LineTo(x2, top);
    canvas.Pen().SetColor(light ? clSilver : clBtnHighlight);
    canvas.LineTo(x2, top + Thickness);
    canvas.LineTo(x1, top + Thickness);
  }
  canvas.Pen() = keep_pen;
  canvas.Brush() = keep_brush;
  return result;
}

// ----------------------------------------------------------------- PRE

TSectionBase* TPreFormated::CreateCopy(TSectionList* master) const {
  return new TPreFormated(master, *this);
}

void TPreFormated::AddText(const std::string& text) {
  // Empty text adds nothing.
  if (text.empty()) return;
  AppendRaw(text);
}

void TPreFormated::BeforeAdd() {
  // A line still empty at this point gets one blank, so Buff is never empty when the base
  // BeforeAdd runs.
  if (Buff.empty()) AddText(" ");
  TSection::BeforeAdd();
}

// Lays the line out as TSection does but never wraps it. The cursor advances by the whole buffer
// and the drawn height equals the section height.
int TPreFormated::DrawLogic(TCanvas&, int y, IndentManager& imgr, int& max_width, int& curs) {
  StartCurs = curs;
  Len = static_cast<int>(Buff.size());
  YValue = y;
  lines_.clear();
  imgr.SetLevel(y, Level);
  LeftIndentAtTop = imgr.LeftIndent(y);
  int keep_width = imgr.Width;
  // A width of 32000 lets LayoutLines put the whole line on one row; the caller's width is put
  // back straight afterwards.
  imgr.Width = 32000;
  max_width = 0;
  int h = LayoutLines(y, imgr, true, max_width);
  imgr.Width = keep_width;
  curs += Len;
  SectionHeight = DrawHeight = h;
  return h;
}

void TPreFormated::MinMaxWidth(TCanvas&, int& min, int& max) {
  // The natural width is the whole text's width plus Indent, and the minimum is capped at
  // MaxMinWidth. A 2000-pixel line therefore reports min 500 and max 2000.
  max = FindTextWidth(0, static_cast<int>(Buff.size()), false) + Indent;
  min = std::min(MaxMinWidth, max);
}

// ----------------------------------------------------------- list items

bool LightBackground(TColor background) {
  // Compared by RGB value, so system colours that resolve to white, silver, button face or window
  // colour all count as light.
  TColor bg = ColorToRGB(background);
  return bg == clWhite || bg == clSilver || bg == ColorToRGB(clBtnFace) || bg == ColorToRGB(clWindow);
}

TColor BulletColorForLevel(int level) {
  // Colours cycle through levels 0..5 (red, navy, maroon, then again); deeper levels get -1.
  switch (level) {
    case 1: case 4: return clNavy;
    case 2: case 5: return clMaroon;
    case 0: case 3: return clRed;
    default: return -1;
  }
}

TUListItem::TUListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
                       TFontStyles style_flags)
    : TSection(master, level, 1, link, font, style_flags) {
  // ListType is 2 here, 3 for TDListItem and 1 for TOListItem.
  ListType = 2;
}
TUListItem::TUListItem(TSectionList* master, const TUListItem& source)
    : TSection(master, source), Plain(source.Plain) {}
TSectionBase* TUListItem::CreateCopy(TSectionList* master) const { return new TUListItem(master, *this); }

void TUListItem::DrawListMarker(TCanvas& canvas, int left, int line_bottom, int line_height, int) {
  // PLAIN items and items not yet in a document draw no bullet.
  if (Plain || !ParentSectionList) return;
  // The bullet's centre lies 8 pixels left of the text, halfway up the line; the ellipse covers a
  // 5-by-5 box around it.
  int x = left - 8;
  int y = line_bottom - line_height / 2;
  TPen keep_pen = canvas.Pen();
  TBrush keep_brush = canvas.Brush();
  // On a light background the bullet is solid, in its level's colour, or in the canvas colours
  // when the level has none. On a dark background it is a hollow ring in the document's font
  // colour.
  if (LightBackground(ParentSectionList->Background)) {
    TColor c = BulletColorForLevel(Level);
    if (c >= 0) {
      canvas.Pen().SetColor(c | clPaletteFlag);
      canvas.Brush().SetColor(c | clPaletteFlag);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  } else {
    canvas.Pen().SetColor(ParentSectionList->FontColor | clPaletteFlag);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
  }
  canvas.Ellipse(x - 2, y - 2, x + 3, y + 3);
  canvas.Pen() = keep_pen;
  canvas.Brush() = keep_brush;
}

TDListItem::TDListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
                       TFontStyles style_flags)
    : TUListItem(master, level, link, font, style_flags) {
  ListType = 3;
}
TDListItem::TDListItem(TSectionList* master, const TDListItem& source) : TUListItem(master, source) {}
TSectionBase* TDListItem::CreateCopy(TSectionList* master) const { return new TDListItem(master, *this); }

TOListItem::TOListItem(TSectionList* master, int level, const TUrlTarget* link, const TMyFont& font,
                       TFontStyles style_flags, char numbering_type, int number)
    : TUListItem(master, level, link, font, style_flags), NumberType(numbering_type) {
  ListType = 1;
  ItemNo = number;
}
TOListItem::TOListItem(TSectionList* master, const TOListItem& source)
    : TUListItem(master, source), NumberType(source.NumberType) {}
TSectionBase* TOListItem::CreateCopy(TSectionList* master) const { return new TOListItem(master, *this); }

std::string TOListItem::MarkerText() const {
  std::string s;
  // A/a give letters and I/i give Roman numerals, upper case for the capital type. Any other type,
  // '1' included, leaves s empty.
  if (NumberType == 'A' || NumberType == 'a') s = AlphabeticNumeral(ItemNo, NumberType == 'A');
  if (NumberType == 'I' || NumberType == 'i') s = RomanNumeral(ItemNo, NumberType == 'I');
  // A number the type cannot write is written in digits.
  if (s.empty()) s = std::to_string(ItemNo);
  // Item 3 with type '1' gives "3.".
  return s + ".";
}

void TOListItem::DrawListMarker(TCanvas& canvas, int left, int, int, int baseline) {
  std::string text = MarkerText();
  // The marker is set in the item's base font and ends 5 pixels left of the text on the line's
  // baseline.
  canvas.Font() = *BaseFont;
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.SetTextAlign(taBaseline);
  canvas.TextOut(left - 5 - canvas.TextWidth(text), baseline, text);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}
