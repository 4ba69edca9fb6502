// Fonts by name, size in points, style and colour, pinned at 96 pixels per
// inch so that layout is the same on every machine. The three classic core
// names resolve to their metric-compatible Liberation families. Metrics
// come from the font file's own tables, scaled to the em in pixels and
// rounded: ascent and descent are the OS/2 table's Windows ascent and
// descent, the external leading is what the hhea line gap adds beyond
// them, the character widths are the average and largest advance. A
// positive height is a cell height (ascent plus descent), so its em is the
// height times units per em over ascent plus descent; a negative height is
// the em itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QFont>

class QPainter;

#include "platform/gui/color.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// The fixed facts of the screen the programs lay out for.
constexpr int kPixelsPerInch = 96;
constexpr int kScrollBarWidth = 16;
// Colour depth of the screen in bits (16 and more count as 24).
int ScreenColorDepth();

struct TTextMetric {
  int Height = 0;            // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;   // height - em size
  int ExternalLeading = 0;   // extra space the font asks between lines
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int Overhang = 0;          // always 0 with outline fonts
};

class TFont {
 public:
  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);  // Assign: everything but OnChange

  void Assign(const TFont& source) { *this = source; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  int Size() const { return size_; }  // points
  void SetSize(int points);
  // Pixel height: negative is the character (em) height, positive the cell
  // height; Size and Height convert at 96 dpi.
  int Height() const;
  void SetHeight(int pixels);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // Hinted: measured and drawn as a 96 dpi screen shows small text, each
  // glyph fitted to the pixels and advancing by whole pixels (captions of
  // controls). Otherwise the widths are the design widths scaled, the same
  // on every machine, and only the glyphs are drawn hinted (documents).
  bool Hinted() const { return hinted_; }
  void SetHinted(bool hinted);

  // Raised after any change of name, size, style, colour or pitch.
  std::function<void()> OnChange;

  // The Qt font for this description (Liberation substitutes applied):
  // unhinted unless Hinted, so that every width measured with it is the
  // design width scaled, the same on every machine.
  const QFont& ToQFont() const;
  // The same font with full hinting and no antialiasing, as text looks on
  // a 96 dpi screen: what glyphs are drawn with. Where they stand comes
  // from the unhinted widths (DrawGlyphs), so layout never changes.
  const QFont& ToDrawFont() const;
  // The font for a Qt widget that draws its own text (an edit field, a
  // list): ToQFont, but antialiased on a 16-bit screen, whose surfaces Qt
  // cannot draw one-bit glyphs onto (OneBitTextBreaksOn); widths stay the
  // same.
  QFont ToWidgetFont() const;
  // Draws Text with its first glyph's origin at (X, Baseline): each glyph
  // hinted, at the whole pixel nearest to X plus the unhinted advances
  // before it, so a piece drawn from a fractional X lines up with the same
  // text drawn whole. Underline and strike-out stand under and through the
  // text on every surface, a child widget's part of its window's included.
  void DrawGlyphs(QPainter& painter, double x, int baseline, const QString& text) const;
  // DrawGlyphs for cp1252 text. A text longer than a piece is turned into
  // Qt's strings piece by piece, and only the pieces that can show are
  // drawn, so that a line of any length costs bounded memory.
  void DrawAnsiGlyphs(QPainter& painter, double x, int baseline, const std::string& text) const;
  TTextMetric Metrics() const;
  // Width of cp1252 text in pixels.
  int TextWidth(const std::string& text) const;
  // The advance of Text in pixels (unrounded), measured in pieces so that
  // a text of any length costs bounded memory.
  double Advance(const QString& text) const;

  bool operator==(const TFont& o) const;

 private:
  void Changed();
  void DrawGlyphsOn(QPainter& painter, double x, int baseline, const QString& text) const;
  void DrawGlyphsThroughLayer(QPainter& painter, double x, int baseline, const QString& text) const;
  struct Cache;
  // Qt font, metrics and measurer, derived on first use after a change.
  mutable std::shared_ptr<Cache> cache_;
  std::string name_ = "MS Sans Serif";
  int size_ = 8;
  int pixel_height_ = 0;  // non-zero when set through SetHeight
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  bool hinted_ = false;
};

// Whether one-bit text (the glyphs of every TFont, drawn without
// antialiasing) goes wrong when drawn straight onto the painter's surface:
// Qt's raster engine copies one-bit glyphs onto 16-bit (5-6-5) surfaces, a
// window's on a 16-bit screen, with the row length of a 32-bit surface,
// so the text shows at half height beside a second copy of itself.
// DrawGlyphs draws such text through a 32-bit layer.
bool OneBitTextBreaksOn(QPainter& painter);
// Whether the primary screen is a 16-bit (5-6-5) one, whose windows'
// surfaces are such.
bool ScreenBreaksOneBitText();

// Family that a font name resolves to ("Arial" -> "Liberation Sans").
std::string ResolveFontFamily(const std::string& name);
// Em height in pixels for a size in points at 96 dpi.
inline int PointsToPixels(int points) { return (points * kPixelsPerInch + 36) / 72; }
