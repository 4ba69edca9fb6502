/*
 * Draws through a QPainter that the canvas either opens on its paint device at first use or
 * borrows from a caller, and wraps QRegion as TRegion. Each drawing call goes through Painter,
 * which opens the painter when needed and reapplies the logical-to-device mapping, the clip,
 * source-over composition and plain rendering before the call sets its own pen and brush, so state
 * one call leaves does not carry into the next. Shapes leave out their right and bottom edges,
 * thin lines are stepped pixel by pixel, and raster copy modes map to Qt raster operations, which
 * are used only on raster engines.
 */
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QPaintEngine>
#include <QPainterPath>

#include "platform/gui/ansi.h"

// ---- regions ---------------------------------------------------------------

TRegion TRegion::FromRect(const TRect& r) { return TRegion(QRegion(r.ToQRect())); }

// The ellipse fills the rectangle's bounds as QRegion lays it out.
TRegion TRegion::FromEllipse(const TRect& r) { return TRegion(QRegion(r.ToQRect(), QRegion::Ellipse)); }

TRegion TRegion::FromPolygon(const std::vector<TPoint>& points) {
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  // Odd-even filling makes a self-crossing polygon alternate between inside and outside.
  return TRegion(QRegion(poly, Qt::OddEvenFill));
}

TRegion TRegion::Subtracted(const TRegion& o) const { return TRegion(region_.subtracted(o.region_)); }
bool TRegion::Contains(TPoint p) const { return region_.contains(QPoint(p.X, p.Y)); }

// ---- canvas set-up -----------------------------------------------------------

namespace {

// A printer's paint engine lives as long as the printer and keeps the pen,
// brush and font the last job ended with, while a new painter takes the
// engine to hold the defaults and passes on only what differs from them: a
// second job would draw its first black text in the white of the first
// job's last blanked band. Each state is passed on once at the start.
void SendWholeState(QPainter& p) {
  // Each property is set to a different value and back, so the engine sees a change and receives
  // the real default; the font gets a pixel size one larger, or 13 when it has no pixel size, to
  // differ.
  p.setPen(Qt::NoPen);
  p.setPen(QPen());
  p.setBrush(Qt::SolidPattern);
  p.setBrush(QBrush());
  QFont font = p.font(), other = font;
  other.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 1 : 13);
  p.setFont(other);
  p.setFont(font);
  p.setOpacity(0.5);
  p.setOpacity(1.0);
}

}  // namespace

TCanvas::TCanvas(QPaintDevice* device) : device_(device) {}

// A borrowed painter's state is saved here and restored in the destructor, and its world transform
// is kept as the base the canvas mapping is put on top of.
TCanvas::TCanvas(QPainter* painter)
    : device_(painter->device()), external_(painter), base_(painter->worldTransform()) {
  external_->save();
}

// A borrowed painter is only restored, never ended; EndPaint touches only the canvas's own
// painter.
TCanvas::~TCanvas() {
  if (external_) external_->restore();
  EndPaint();
}

void TCanvas::EndPaint() {
  if (own_) {
    own_->end();
    own_.reset();
  }
}

// A painter that cannot begin is dropped before the throw, so the next call tries again.
QPainter& TCanvas::Begin() {
  if (external_) return *external_;
  if (!own_) {
    if (!device_) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    own_ = std::make_unique<QPainter>();
    if (!own_->begin(device_)) {
      own_.reset();
      throw EOutOfResources("Out of Resources");
    }
    SendWholeState(*own_);
  }
  return *own_;
}

// Mapping and clip are set again on every call, since either can change between calls and other
// calls narrow the clip.
QPainter& TCanvas::Painter() {
  QPainter& p = Begin();
  ApplyMapping(p);
  ApplyClip(p);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  return p;
}

// A borrowed painter's engine is asked first; otherwise the device's.
bool TCanvas::IsRaster() const {
  QPaintEngine* engine = external_ ? external_->paintEngine() : (device_ ? device_->paintEngine() : nullptr);
  return engine && engine->type() == QPaintEngine::Raster;
}

// Images and widgets always report kPixelsPerInch, whatever their own setting; other devices give
// their logical DPI.
int TCanvas::DeviceDpiX() const {
  if (!device_ || device_->devType() == QInternal::Image || device_->devType() == QInternal::Widget)
    return kPixelsPerInch;
  return device_->logicalDpiX();
}

int TCanvas::DeviceDpiY() const {
  if (!device_ || device_->devType() == QInternal::Image || device_->devType() == QInternal::Widget)
    return kPixelsPerInch;
  return device_->logicalDpiY();
}

// ---- mapping and clipping ------------------------------------------------------

void TCanvas::SetWindowOrg(int x, int y) { window_org_ = {x, y}; }
void TCanvas::SetViewportOrg(int x, int y) { viewport_org_ = {x, y}; }
// Zero extents are ignored because the mapping divides by them.
void TCanvas::SetWindowExt(int x, int y) { if (x != 0 && y != 0) window_ext_ = {x, y}; }
void TCanvas::SetViewportExt(int x, int y) { if (x != 0 && y != 0) viewport_ext_ = {x, y}; }

// The window origin is subtracted, the result scaled by viewport over window extent, the viewport
// origin added, then the base transform applied; e.g. window origin (100, 0), extents 10 and 20 on
// both axes, viewport origin (5, 5): logical (110, 3) becomes (25, 11).
void TCanvas::ApplyMapping(QPainter& p) const {
  QTransform t;
  t.translate(viewport_org_.X, viewport_org_.Y);
  t.scale(static_cast<double>(viewport_ext_.X) / window_ext_.X,
          static_cast<double>(viewport_ext_.Y) / window_ext_.Y);
  t.translate(-window_org_.X, -window_org_.Y);
  p.setTransform(t * base_);
}

// The same mapping as ApplyMapping without the base transform, each axis rounded to the nearest
// pixel.
TPoint TCanvas::LogicalToDevice(TPoint p) const {
  return {static_cast<int>(std::lround(static_cast<double>(p.X - window_org_.X) * viewport_ext_.X / window_ext_.X)) + viewport_org_.X,
          static_cast<int>(std::lround(static_cast<double>(p.Y - window_org_.Y) * viewport_ext_.Y / window_ext_.Y)) + viewport_org_.Y};
}

// The inverse mapping; rounding on both sides can leave a round trip a pixel off when the extents
// differ.
TPoint TCanvas::DeviceToLogical(TPoint p) const {
  return {static_cast<int>(std::lround(static_cast<double>(p.X - viewport_org_.X) * window_ext_.X / viewport_ext_.X)) + window_org_.X,
          static_cast<int>(std::lround(static_cast<double>(p.Y - viewport_org_.Y) * window_ext_.Y / viewport_ext_.Y)) + window_org_.Y};
}

void TCanvas::ApplyClip(QPainter& p) const {
  // The clip is set after the mapping, so Qt reads it in logical coordinates.
  if (has_clip_)
    p.setClipRegion(clip_);
  else
    p.setClipping(false);
}

void TCanvas::SetClipRect(const TRect& r) {
  clip_ = QRegion(r.ToQRect());
  has_clip_ = true;
}

void TCanvas::SetClipRegion(const TRegion& r) {
  clip_ = r.ToQRegion();
  has_clip_ = true;
}

void TCanvas::ClearClip() {
  has_clip_ = false;
  clip_ = QRegion();
}

// ---- pens and brushes ---------------------------------------------------------

QPen TCanvas::QtPen() const {
  // The pen is at least one pixel wide, with flat caps and mitred joins; a clear style gives no
  // pen at all.
  if (pen_.Style == TPenStyle::psClear) return QPen(Qt::NoPen);
  QPen pen(ToQColor(pen_.Color));
  pen.setWidth(std::max(1, pen_.Width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (pen_.Style) {
    case TPenStyle::psDash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

QBrush TCanvas::QtBrush() const {
  // A non-empty pattern bitmap is tiled as the brush in place of the colour.
  if (brush_.Style == TBrushStyle::bsClear) return QBrush(Qt::NoBrush);
  if (brush_.Pattern && !brush_.Pattern->Empty()) return QBrush(brush_.Pattern->Image());
  return QBrush(ToQColor(brush_.Color));
}

// Other modes leave the source-over composition Painter set.
static void SetPenMode(QPainter& p, TPenMode mode) {
  if (mode == TPenMode::pmNot)
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
  else if (mode == TPenMode::pmXor)
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

// ---- shapes -----------------------------------------------------------------------

void TCanvas::MoveTo(int x, int y) { pen_pos_ = {x, y}; }

// The pen position moves even when nothing is drawn; a zero-length line or a clear pen draws
// nothing.
void TCanvas::LineTo(int x, int y) {
  TPoint from = pen_pos_;
  pen_pos_ = {x, y};
  int dx = x - from.X, dy = y - from.Y;
  int major = std::max(std::abs(dx), std::abs(dy));
  if (major == 0 || pen_.Style == TPenStyle::psClear) return;
  QPainter& p = Painter();
  SetPenMode(p, pen_.Mode);
  p.setPen(QtPen());
  if (pen_.Width <= 1) {
    // Bresenham's pixels from the start up to, not including, the end point,
    // with the pen's dash pattern counted along the line.
    static const std::vector<int> kSolid{1}, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6};
    // Lengths in pixels, alternating drawn and skipped; the solid pattern has period 1 and is
    // always drawn.
    const std::vector<int>& pattern = pen_.Style == TPenStyle::psDash  ? kDash
                                      : pen_.Style == TPenStyle::psDot ? kDot
                                      : pen_.Style == TPenStyle::psDashDot ? kDashDot
                                                                           : kSolid;
    int period = 0;
    for (int v : pattern) period += v;
    QPolygon pts;
    int x0 = from.X, y0 = from.Y, sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    int ax = std::abs(dx), ay = std::abs(dy), err = ax - ay;
    for (int i = 0; i < major; ++i) {
      // e.g. dashes {18, 6}: i = 10 falls in segment 0 and is drawn; i = 20 passes the first 18
      // and falls in segment 1, a gap.
      int phase = i % period, seg = 0, acc = 0;
      while (acc + pattern[seg] <= phase) acc += pattern[seg++];
      if (seg % 2 == 0) pts << QPoint(x0, y0);
      // Bresenham's step: the error term decides whether x, y or both advance toward the end
      // point.
      int e2 = 2 * err;
      if (e2 > -ay) { err -= ay; x0 += sx; }
      if (e2 < ax) { err += ax; y0 += sy; }
    }
    // Width 0 is Qt's cosmetic pen, so each point stays one pixel whatever the transform's scale.
    QPen pen(ToQColor(pen_.Color));
    pen.setWidth(0);
    p.setPen(pen);
    p.drawPoints(pts);
  } else {
    p.drawLine(QPoint(from.X, from.Y), QPoint(x, y));
  }
}

// The pen position is restored, so a polyline leaves it where it was.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  TPoint keep = pen_pos_;
  MoveTo(points[0].X, points[0].Y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
  pen_pos_ = keep;
}

// Right and bottom are excluded; e.g. (0, 0, 10, 10) fills a 10x10 interior with a pen (9x9
// without) and outlines pixels 0 to 9.
void TCanvas::Rectangle(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  QPainter& p = Painter();
  SetPenMode(p, pen_.Mode);
  if (brush_.Style != TBrushStyle::bsClear) {
    // The interior; without a pen the filled area ends one pixel short.
    int inset = pen_.Style == TPenStyle::psClear ? 1 : 0;
    p.fillRect(QRect(l, t, r - l - inset, b - t - inset), QtBrush());
  }
  if (pen_.Style != TPenStyle::psClear) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QtPen());
    int w = std::max(1, pen_.Width);
    if (w == 1) {
      p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    } else {
      QPen pen = QtPen();
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      double h = w / 2.0;
      // A wide stroke is centred on a rectangle inset by half the width, so its outer edge lies on
      // the given bounds; e.g. width 4 from 0 to 20 strokes a rectangle from 2 to 18.
      p.drawRect(QRectF(l + h, t + h, r - l - w, b - t - w));
    }
  }
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  QPainter& p = Painter();
  SetPenMode(p, pen_.Mode);
  p.setPen(QtPen());
  p.setBrush(QtBrush());
  // One is taken off the size so the ellipse stays inside the excluded right and bottom edges.
  p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  QPolygon poly;
  for (const TPoint& pt : points) poly << QPoint(pt.X, pt.Y);
  QPainter& p = Painter();
  SetPenMode(p, pen_.Mode);
  p.setPen(QtPen());
  p.setBrush(QtBrush());
  p.drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::FillRect(const TRect& r) {
  if (r.IsEmpty() || brush_.Style == TBrushStyle::bsClear) return;
  QPainter& p = Painter();
  p.fillRect(r.ToQRect(), QtBrush());
}

// The frame uses the brush, not the pen: one pixel along each edge, inside the rectangle.
void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty()) return;
  QPainter& p = Painter();
  QBrush b = QtBrush();
  p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
  p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
  p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
  p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
}

// NotDestination ignores the source colour; black only gives the fill something to draw.
void TCanvas::InvertRect(const TRect& r) {
  if (r.IsEmpty()) return;
  if (!IsRaster()) throw EInvalidGraphicOperation("Raster operation not supported by this device");
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.fillRect(r.ToQRect(), Qt::black);
}

// The region is filled rectangle by rectangle.
void TCanvas::FillRegion(const TRegion& region) {
  if (brush_.Style == TBrushStyle::bsClear) return;
  QPainter& p = Painter();
  QBrush b = QtBrush();
  for (const QRect& r : region.ToQRegion()) p.fillRect(r, b);
}

static QImage* DeviceImage(QPaintDevice* d) {
  if (d && d->devType() == QInternal::Image) return static_cast<QImage*>(d);
  return nullptr;
}

// Pixels can be read back only when the device is an image; the point goes through the canvas
// mapping without any base transform.
TColor TCanvas::Pixel(int x, int y) {
  QImage* img = DeviceImage(device_);
  if (!img) return clNone;
  TPoint d = LogicalToDevice({x, y});
  if (!img->valid(d.X, d.Y)) return clNone;
  return FromQRgb(img->pixel(d.X, d.Y));
}

// Painter has set the mapping, so x and y are logical coordinates.
void TCanvas::SetPixel(int x, int y, TColor c) {
  QPainter& p = Painter();
  p.fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

// ---- text ---------------------------------------------------------------------

TTextMetric TCanvas::TextMetrics() { return font_.Metrics(); }

TPoint TCanvas::TextExtent(const std::string& text) {
  return {font_.TextWidth(text), font_.Metrics().Height};
}

void TCanvas::DrawTextLine(double fx, int y, const QString& text, const TTextMetric& m) {
  // Begin, not Painter, keeps the mapping and clip its caller set, including the narrowed clip of
  // TextRect and DrawText.
  QPainter& p = Begin();
  const QFont& f = font_.ToQFont();
  // The width is wanted only for a filled background or an alignment.
  const bool aligned = (text_align_ & taCenterAlign) == taCenterAlign || (text_align_ & taRightAlign);
  const int width = aligned || brush_.Style != TBrushStyle::bsClear
                        ? static_cast<int>(std::ceil(font_.Advance(text) - 1e-6))
                        : 0;
  // Rounds half up; e.g. 10.5 becomes 11.
  int x = static_cast<int>(std::floor(fx + 0.5));
  const int baseline = Baseline(y, m);
  // Centre is tested as all of its bits, before the right-alignment bit; e.g. width 41 at x 100
  // starts at 80. The glyphs then start at the same whole pixel as the background.
  if ((text_align_ & taCenterAlign) == taCenterAlign) {
    x -= width / 2;
    fx = x;
  } else if (text_align_ & taRightAlign) {
    x -= width;
    fx = x;
  }
  if (brush_.Style != TBrushStyle::bsClear)
    p.fillRect(QRect(x, baseline - m.Ascent, width, m.Height), QtBrush());
  p.setFont(f);
  p.setPen(ToQColor(font_.Color()));
  font_.DrawGlyphs(p, fx, baseline, text);
}

// y is the top of the line unless the alignment says baseline or bottom; e.g. ascent 12, descent
// 3, y 50: top gives baseline 62, bottom gives 47.
int TCanvas::Baseline(int y, const TTextMetric& m) const {
  if ((text_align_ & taBaseline) == taBaseline) return y;
  if (text_align_ & taBottom) return y - m.Descent;
  return y + m.Ascent;
}

// Without alignment or a background no width is needed, so the cp1252 text is drawn without
// conversion.
void TCanvas::DrawAnsiLine(double x, int y, const std::string& text) {
  const bool aligned = (text_align_ & taCenterAlign) == taCenterAlign || (text_align_ & taRightAlign);
  if (aligned || brush_.Style != TBrushStyle::bsClear) {
    DrawTextLine(x, y, AnsiToQStringWhole(text), font_.Metrics());
    return;
  }
  QPainter& p = Begin();
  p.setFont(font_.ToQFont());
  p.setPen(ToQColor(font_.Color()));
  font_.DrawAnsiGlyphs(p, x, Baseline(y, font_.Metrics()), text);
}

void TCanvas::TextOutAt(double x, int y, const std::string& text) {
  if (text.empty()) return;
  // Painter is called only to set the mapping and clip that DrawAnsiLine's Begin keeps.
  Painter();
  DrawAnsiLine(x, y, text);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  Painter();
  DrawAnsiLine(x, y, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  QPainter& p = Painter();
  // The text box is clipped to both the rectangle and the canvas clip; the painter keeps this clip
  // until the next Painter call resets it.
  QRegion clip(r.ToQRect());
  if (has_clip_) clip = clip.intersected(clip_);
  if (brush_.Style != TBrushStyle::bsClear) p.fillRect(r.ToQRect(), QtBrush());
  p.setClipRegion(clip);
  TBrushStyle keep = brush_.Style;
  brush_.Style = TBrushStyle::bsClear;  // the rectangle is already filled
  DrawAnsiLine(x, y, text);
  brush_.Style = keep;
}

namespace {

// Removes "&" accelerator markers ("&&" stands for "&"); returns the index
// of the underlined character or -1.
QString StripPrefix(const QString& s, int* accel) {
  // e.g. "Save &As" gives "Save As" with 5; "A&&B" gives "A&B" with -1; a final lone "&" is kept.
  QString out;
  *accel = -1;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&' && *accel < 0) *accel = static_cast<int>(out.size());
    }
    out += s[i];
  }
  return out;
}

// A line of the broken text, with its offset so the accelerator index can be matched to it.
struct Line {
  QString text;
  int start = 0;  // index of its first character in the stripped text
};

// Splits on line feeds and drops a trailing carriage return; positions count each paragraph's
// original length plus its line feed, so starts match indexes into the whole text.
std::vector<Line> BreakLines(const QString& text, const QFontMetricsF& fm, int width, bool wrap) {
  std::vector<Line> lines;
  int pos = 0;
  const QStringList paragraphs = text.split('\n');
  for (QString para : paragraphs) {
    int start = pos;
    pos += static_cast<int>(para.size()) + 1;
    if (para.endsWith('\r')) para.chop(1);
    if (!wrap) {
      lines.push_back({para, start});
      continue;
    }
    qsizetype i = 0;
    while (true) {
      // Greedy: as many words as fit; a lone word too long stays whole.
      qsizetype best = -1, end = i;
      while (true) {
        qsizetype next = para.indexOf(' ', end);
        if (next < 0) next = para.size();
        bool fits = fm.horizontalAdvance(para.mid(i, next - i)) <= width;
        if (fits || best < 0) best = next;
        if (!fits || next >= para.size()) break;
        end = next + 1;
      }
      lines.push_back({para.mid(i, best - i), start + static_cast<int>(i)});
      i = best;
      while (i < para.size() && para[i] == ' ') ++i;
      if (i >= para.size()) break;
    }
  }
  return lines;
}

}  // namespace

// Returns the height, the line count times the font height; with DT_CALCRECT it only sets the
// rectangle's right and bottom to the widest line and that height.
int TCanvas::DrawText(const std::string& raw, TRect& r, unsigned flags) {
  QString text = AnsiToQStringWhole(raw);
  int accel = -1;
  if (!(flags & DT_NOPREFIX)) text = StripPrefix(text, &accel);
  const QFont& f = font_.ToQFont();
  QFontMetricsF fm(f);
  TTextMetric m = font_.Metrics();
  bool single = flags & DT_SINGLELINE;
  // A single line joins its lines with spaces.
  if (single) text.replace('\n', ' ').remove('\r');
  std::vector<Line> lines = BreakLines(text, fm, r.Width(), (flags & DT_WORDBREAK) && !single);
  int height = static_cast<int>(lines.size()) * m.Height;
  if (flags & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, static_cast<int>(std::ceil(fm.horizontalAdvance(l.text) - 1e-6)));
    r.Right = r.Left + widest;
    r.Bottom = r.Top + height;
    return height;
  }
  QPainter& p = Painter();
  if (!(flags & DT_NOCLIP)) {
    QRegion clip(r.ToQRect());
    if (has_clip_) clip = clip.intersected(clip_);
    p.setClipRegion(clip);
  }
  int y = r.Top;
  // Vertical placement applies only to single lines; wrapped text starts at the top.
  if (single && (flags & DT_VCENTER)) y = r.Top + (r.Height() - m.Height) / 2;
  else if (single && (flags & DT_BOTTOM)) y = r.Bottom - m.Height;
  unsigned keep_align = text_align_;
  // Lines are placed by the rectangle and flags, so the canvas alignment is set to top for the
  // loop and restored after.
  text_align_ = taTop;
  for (const Line& l : lines) {
    QString s = l.text;
    // Characters are dropped from the end until the rest plus "..." fits; if none fit, just "..."
    // is drawn.
    if ((flags & DT_END_ELLIPSIS) && std::ceil(fm.horizontalAdvance(s) - 1e-6) > r.Width()) {
      while (!s.isEmpty() && std::ceil(fm.horizontalAdvance(s + "...") - 1e-6) > r.Width()) s.chop(1);
      s += "...";
    }
    int w = static_cast<int>(std::ceil(fm.horizontalAdvance(s) - 1e-6));
    int x = r.Left;
    if (flags & DT_CENTER) x = r.Left + (r.Width() - w) / 2;
    else if (flags & DT_RIGHT) x = r.Right - w;
    DrawTextLine(x, y, s, m);
    // The underline is one pixel below the baseline, as wide as the marked character, and only on
    // the line that holds it.
    if (accel >= l.start && accel < l.start + s.size()) {
      int ax = x + static_cast<int>(std::lround(fm.horizontalAdvance(s.left(accel - l.start))));
      int aw = static_cast<int>(std::lround(fm.horizontalAdvance(s.mid(accel - l.start, 1))));
      p.fillRect(QRect(ax, y + m.Ascent + 1, aw, 1), ToQColor(font_.Color()));
    }
    y += m.Height;
  }
  text_align_ = keep_align;
  return height;
}

// ---- pictures -----------------------------------------------------------------------

QPainter::CompositionMode TCanvas::CompositionFor(TCopyMode m) const {
  // Copy and any mode not listed draw as ordinary source-over.
  switch (m) {
    case TCopyMode::cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case TCopyMode::cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case TCopyMode::cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case TCopyMode::cmSrcErase: return QPainter::RasterOp_SourceAndNotDestination;
    case TCopyMode::cmAndNotSrc: return QPainter::RasterOp_NotSourceAndDestination;
    case TCopyMode::cmNotSrcCopy: return QPainter::RasterOp_NotSource;
    case TCopyMode::cmMergePaint: return QPainter::RasterOp_NotSourceOrDestination;
    case TCopyMode::cmDstInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Blackness and whiteness fill without the source; any mode but a plain copy needs a raster
// engine; destination inversion fills black under NotDestination so only the destination changes.
void TCanvas::Blit(const QRectF& dest, const QImage& source, const QRectF& src, TCopyMode mode) {
  if (dest.isEmpty()) return;
  QPainter& p = Painter();
  if (mode == TCopyMode::cmBlackness || mode == TCopyMode::cmWhiteness) {
    p.fillRect(dest, mode == TCopyMode::cmBlackness ? Qt::black : Qt::white);
    return;
  }
  if (mode != TCopyMode::cmSrcCopy && !IsRaster())
    throw EInvalidGraphicOperation("Raster operation not supported by this device");
  p.setCompositionMode(CompositionFor(mode));
  if (mode == TCopyMode::cmDstInvert) {
    p.fillRect(dest, Qt::black);
    return;
  }
  p.drawImage(dest, source, src);
}

// Natural size at (x, y); StretchDraw below scales to the rectangle instead.
void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const QImage& img = bitmap.Image();
  Blit(QRectF(x, y, img.width(), img.height()), img, QRectF(img.rect()), copy_mode_);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const QImage& img = bitmap.Image();
  Blit(QRectF(dest.ToQRect()), img, QRectF(img.rect()), copy_mode_);
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& src) {
  if (source.Empty()) return;
  CopyRect(dest, source.Image(), src);
}

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& src) {
  Blit(QRectF(dest.ToQRect()), source, QRectF(src.ToQRect()), copy_mode_);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
  // Only a canvas on an image can be read; the source rectangle goes through the source canvas's
  // own mapping.
  QImage* img = DeviceImage(source.device_);
  if (!img) throw EInvalidGraphicOperation("Canvas does not allow reading");
  TPoint a = source.LogicalToDevice({src.Left, src.Top}), b = source.LogicalToDevice({src.Right, src.Bottom});
  // A copy of the area first, so a canvas can copy onto itself.
  QImage part = img->copy(QRect(a.X, a.Y, b.X - a.X, b.Y - a.Y));
  if (part.isNull()) return;
  Blit(QRectF(dest.ToQRect()), part, QRectF(part.rect()), copy_mode_);
}

// AND of the mask followed by OR of the picture with its transparent pixels
// blackened leaves the destination where the mask is set and the picture
// elsewhere: exactly what drawing the picture with the mask as alpha gives.
// That way printers and PDFs get the same pixels as the screen.
void TCanvas::StretchDrawMasked(const TRect& dest, const TBitmap& bitmap, const TMask& mask) {
  if (bitmap.Empty() || dest.IsEmpty()) return;
  QImage img = mask.Empty() ? bitmap.Image() : mask.ApplyTo(bitmap);
  QPainter& p = Painter();
  // Drawn with Painter's source-over, so the mask's alpha blends; the canvas copy mode is not used
  // here.
  p.drawImage(QRectF(dest.ToQRect()), img, QRectF(img.rect()));
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent) {
  if (bitmap.Empty()) return;
  // Every pixel of exactly the key colour becomes transparent.
  TMask mask = TMask::FromColor(bitmap, transparent);
  StretchDrawMasked(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap, mask);
}
