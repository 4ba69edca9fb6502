// TCanvas: the one drawing surface of the programs, over QPainter. The same
// calls draw on a window (inside its paint handler), on an off-screen
// TBitmap and on the printer or a PDF. Coordinates are logical units mapped
// to the device by a window origin and an optional window/viewport scaling;
// text is Windows-1252 bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPainter>
#include <QRegion>

#include "platform/gui/bitmap.h"
#include "platform/gui/color.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"
#include "platform/gui/graphics_errors.h"

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum class TPenMode { pmCopy, pmNot, pmXor };
enum class TBrushStyle { bsSolid, bsClear };

class TPen {
 public:
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  TPenMode Mode = TPenMode::pmCopy;
  void SetColor(TColor c) { Color = c; }
  void SetWidth(int w) { Width = w; }
  void SetStyle(TPenStyle s) { Style = s; }
};

class TBrush {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  // A pattern that tiles from the device origin; replaces Color when set.
  std::shared_ptr<TBitmap> Pattern;
  void SetColor(TColor c) { Color = c; Style = TBrushStyle::bsSolid; }
  void SetStyle(TBrushStyle s) { Style = s; }
};

// Raster operations for copying pictures: S source, D destination.
enum class TCopyMode {
  cmSrcCopy,     // S
  cmSrcAnd,      // S and D
  cmSrcPaint,    // S or D
  cmSrcInvert,   // S xor D
  cmSrcErase,    // S and not D
  cmAndNotSrc,   // D and not S  (clears where the source is white)
  cmNotSrcCopy,  // not S
  cmMergePaint,  // not S or D
  cmDstInvert,   // not D
  cmBlackness,
  cmWhiteness,
};

// Text reference point for TextOut.
enum TTextAlign : unsigned { taTop = 0, taBaseline = 24, taBottom = 8, taLeftAlign = 0, taCenterAlign = 6, taRightAlign = 2 };

// Flags of DrawText.
enum TDrawTextFlags : unsigned {
  DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};

// A clipping, filling and hit-test region in logical units.
class TRegion {
 public:
  TRegion() = default;
  static TRegion FromRect(const TRect& r);
  static TRegion FromEllipse(const TRect& r);
  static TRegion FromPolygon(const std::vector<TPoint>& points);
  TRegion Subtracted(const TRegion& o) const;
  bool Contains(TPoint p) const;
  bool IsEmpty() const { return region_.isEmpty(); }
  const QRegion& ToQRegion() const { return region_; }

 private:
  explicit TRegion(QRegion r) : region_(std::move(r)) {}
  QRegion region_;
};

class TCanvas {
 public:
  // A canvas over any paint device (bitmap image, widget, printer, PDF); a
  // painter is begun on first use and ended by EndPaint or destruction.
  explicit TCanvas(QPaintDevice* device);
  // A canvas over a painter someone else has begun (a widget's paint
  // handler); the painter stays the caller's.
  explicit TCanvas(QPainter* painter);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont& Font() { return font_; }
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode m) { copy_mode_ = m; }
  unsigned TextAlign() const { return text_align_; }
  void SetTextAlign(unsigned align) { text_align_ = align; }

  // Whether raster operations and pixel reads work on this device.
  bool IsRaster() const;
  // Device pixels per logical inch of the device (96 for screens and
  // bitmaps, the printer's resolution for printers).
  int DeviceDpiX() const;
  int DeviceDpiY() const;

  // Mapping: device = (logical - window origin) * viewport ext / window ext
  // + viewport origin.
  void SetWindowOrg(int x, int y);
  void SetViewportOrg(int x, int y);
  void SetWindowExt(int x, int y);
  void SetViewportExt(int x, int y);
  TPoint LogicalToDevice(TPoint p) const;
  TPoint DeviceToLogical(TPoint p) const;

  // Clipping in logical units; no region clears it.
  void SetClipRect(const TRect& r);
  void SetClipRegion(const TRegion& r);
  void ClearClip();

  // Lines exclude their end point, so that a line drawn on from where the
  // last one ended sets no pixel twice (which matters under xor modes) and
  // a closed figure's corners are drawn once.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const std::vector<TPoint>& points);
  // Outlined with the pen and filled with the brush; right/bottom exclusive.
  void Rectangle(int l, int t, int r, int b);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int l, int t, int r, int b);
  void Polygon(const std::vector<TPoint>& points);
  void FillRect(const TRect& r);        // brush only
  void FrameRect(const TRect& r);       // 1-pixel frame in the brush colour
  void InvertRect(const TRect& r);      // raster devices only
  void FillRegion(const TRegion& region);
  TColor Pixel(int x, int y);           // clNone off a raster device
  void SetPixel(int x, int y, TColor c);

  // Text. TextOut draws at (x, y) taken as the top or the baseline of the
  // text (TextAlign); with a solid brush the text cell is filled with the
  // brush colour first (opaque), with a clear brush only the glyphs are
  // drawn. The pen position is left alone.
  void TextOut(int x, int y, const std::string& text);
  // TextOut from a fractional X: the glyphs stand where they would if the
  // text were part of a longer piece drawn from an earlier X.
  void TextOutAt(double x, int y, const std::string& text);
  // TextOut clipped to r (the cell inside r is filled when opaque).
  void TextRect(const TRect& r, int x, int y, const std::string& text);
  TPoint TextExtent(const std::string& text);  // width, height in logical units
  int TextWidth(const std::string& text) { return TextExtent(text).X; }
  int TextHeight(const std::string& text) { return TextExtent(text).Y; }
  TTextMetric TextMetrics();
  // Formatted text in a rectangle ("&" marks an underlined accelerator
  // unless DT_NOPREFIX); with DT_CALCRECT only r is adjusted. Returns the
  // height of the text.
  int DrawText(const std::string& text, TRect& r, unsigned flags);

  // Pictures. Draw/StretchDraw copy the whole bitmap with CopyMode;
  // CopyRect copies part of a bitmap or of another canvas's bitmap.
  void Draw(int x, int y, const TBitmap& bitmap);
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);
  void CopyRect(const TRect& dest, const TBitmap& source, const TRect& src);
  void CopyRect(const TRect& dest, const QImage& source, const TRect& src);
  // From a canvas over a bitmap (this one too: background tiles are copied
  // from a tile already drawn); src is in the source's logical units.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);
  // Draws the bitmap leaving out the pixels whose mask bit is set; on
  // raster devices as AND of the mask then OR of the masked picture, on
  // others with the mask as alpha: the same pixels either way.
  void StretchDrawMasked(const TRect& dest, const TBitmap& bitmap, const TMask& mask);
  // Draws the bitmap leaving out one colour.
  void DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent);

  // The painter with the canvas state applied (for the rare call that needs
  // Qt directly); valid until the next canvas call.
  QPainter& Painter();
  // Ends the canvas's own painter (so the device can be read).
  void EndPaint();

 private:
  QPainter& Begin();
  void ApplyMapping(QPainter& p) const;
  void ApplyClip(QPainter& p) const;
  QPen QtPen() const;
  QBrush QtBrush() const;
  QPainter::CompositionMode CompositionFor(TCopyMode m) const;
  void Blit(const QRectF& dest, const QImage& source, const QRectF& src, TCopyMode mode);
  void DrawTextLine(double x, int y, const QString& text, const TTextMetric& m);
  // DrawTextLine for cp1252 text; a long line that is neither filled nor
  // aligned is drawn without turning all of it into a Qt string.
  void DrawAnsiLine(double x, int y, const std::string& text);
  // The baseline of text drawn at y by the text alignment.
  int Baseline(int y, const TTextMetric& m) const;

  QPaintDevice* device_ = nullptr;
  QPainter* external_ = nullptr;
  std::unique_ptr<QPainter> own_;
  QTransform base_;  // the outside painter's own transform, kept under ours
  TFont font_;
  TPen pen_;
  TBrush brush_;
  TCopyMode copy_mode_ = TCopyMode::cmSrcCopy;
  unsigned text_align_ = taTop;
  TPoint pen_pos_;
  TPoint window_org_, viewport_org_;
  TPoint window_ext_{1, 1}, viewport_ext_{1, 1};
  bool has_clip_ = false;
  QRegion clip_;  // logical units
};

using Canvas = TCanvas;
using Bitmap = TBitmap;
using Mask = TMask;
