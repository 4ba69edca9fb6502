#include "platform/gui/font.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>

#include "platform/core/text.h"
#include "platform/gui/ansi.h"

namespace {

struct FaceTables {
  bool valid = false;
  int units_per_em = 2048;
  int win_ascent = 0, win_descent = 0;
  int hhea_ascender = 0, hhea_descender = 0, hhea_line_gap = 0;
  int avg_char_width = 0;
  int max_advance = 0;
};

int U16(const QByteArray& t, int at) {
  if (at + 2 > t.size()) return 0;
  return (static_cast<unsigned char>(t[at]) << 8) | static_cast<unsigned char>(t[at + 1]);
}
int S16(const QByteArray& t, int at) { return static_cast<int16_t>(U16(t, at)); }

// Reads the vertical metrics of the face Qt picked for the font.
FaceTables ReadTables(const QFont& font) {
  FaceTables f;
  QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return f;
  QByteArray head = raw.fontTable("head");
  QByteArray os2 = raw.fontTable("OS/2");
  QByteArray hhea = raw.fontTable("hhea");
  if (head.size() < 54 || hhea.size() < 36) return f;
  f.units_per_em = U16(head, 18);
  f.hhea_ascender = S16(hhea, 4);
  f.hhea_descender = S16(hhea, 6);
  f.hhea_line_gap = S16(hhea, 8);
  f.max_advance = U16(hhea, 10);
  if (os2.size() >= 78) {
    f.avg_char_width = S16(os2, 2);
    f.win_ascent = U16(os2, 74);
    f.win_descent = U16(os2, 76);
  } else {
    f.win_ascent = f.hhea_ascender;
    f.win_descent = -f.hhea_descender;
  }
  f.valid = f.units_per_em > 0 && f.win_ascent + f.win_descent > 0;
  return f;
}

using FaceKey = std::tuple<std::string, bool, bool>;

const FaceTables& TablesFor(const std::string& family, bool bold, bool italic) {
  static std::map<FaceKey, FaceTables> cache;
  FaceKey key{family, bold, italic};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont f(QString::fromStdString(family));
  f.setPixelSize(64);
  f.setBold(bold);
  f.setItalic(italic);
  return cache.emplace(key, ReadTables(f)).first->second;
}

int RoundScaled(int units, int ppem, int upem) {
  return static_cast<int>(std::floor(static_cast<double>(units) * ppem / upem + 0.5));
}

}  // namespace

int ScreenColorDepth() {
  QScreen* s = QGuiApplication::primaryScreen();
  int depth = s ? s->depth() : 24;
  if (depth <= 4) return 4;
  if (depth < 16) return 8;
  return 24;
}

std::string ResolveFontFamily(const std::string& name) {
  std::string n = LowerCase(Trim(name));
  if (n == "times new roman" || n == "times") return "Liberation Serif";
  if (n == "arial" || n == "helvetica" || n == "ms sans serif" || n == "microsoft sans serif")
    return "Liberation Sans";
  if (n == "courier new" || n == "courier") return "Liberation Mono";
  return name;
}

struct TFont::Cache {
  QFont font;
  QFont draw_font;
  bool have_draw_font = false;
  QRawFont measure_raw, draw_raw;
  bool have_raw = false;
  bool have_metrics = false;
  TTextMetric metrics;
  std::unique_ptr<QFontMetricsF> measurer;
};

TFont::TFont() = default;

TFont::TFont(const TFont& o)
    : name_(o.name_), size_(o.size_), pixel_height_(o.pixel_height_), style_(o.style_),
      color_(o.color_), hinted_(o.hinted_) {}

TFont& TFont::operator=(const TFont& o) {
  if (this == &o) return *this;
  bool same = *this == o;
  name_ = o.name_;
  size_ = o.size_;
  pixel_height_ = o.pixel_height_;
  style_ = o.style_;
  color_ = o.color_;
  hinted_ = o.hinted_;
  cache_ = o.cache_;
  if (!same) {
    if (OnChange) OnChange();
  }
  return *this;
}

bool TFont::operator==(const TFont& o) const {
  return name_ == o.name_ && size_ == o.size_ && pixel_height_ == o.pixel_height_ &&
         style_ == o.style_ && color_ == o.color_ && hinted_ == o.hinted_;
}

void TFont::Changed() {
  cache_.reset();
  if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetSize(int points) {
  if (points == size_ && pixel_height_ == 0) return;
  size_ = points;
  pixel_height_ = 0;
  Changed();
}

int TFont::Height() const {
  if (pixel_height_ != 0) return pixel_height_;
  return -PointsToPixels(size_);
}

void TFont::SetHeight(int pixels) {
  if (pixels == Height()) return;
  pixel_height_ = pixels;
  size_ = (std::abs(pixels) * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetHinted(bool hinted) {
  if (hinted == hinted_) return;
  hinted_ = hinted;
  Changed();
}

const QFont& TFont::ToQFont() const {
  if (cache_) return cache_->font;
  std::string family = ResolveFontFamily(name_);
  bool bold = style_ & fsBold, italic = style_ & fsItalic;
  int h = Height();
  int em = -h;
  if (h > 0) {  // cell height: the em is what remains without the internal leading
    const FaceTables& t = TablesFor(family, bold, italic);
    em = t.valid ? RoundScaled(h, t.units_per_em, t.win_ascent + t.win_descent) : h;
  }
  if (em < 1) em = 1;
  QFont f(QString::fromStdString(family));
  f.setPixelSize(em);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(style_ & fsUnderline);
  f.setStrikeOut(style_ & fsStrikeOut);
  f.setKerning(false);
  f.setHintingPreference(hinted_ ? QFont::PreferFullHinting : QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias));
  cache_ = std::make_shared<Cache>();
  cache_->font = f;
  return cache_->font;
}

const QFont& TFont::ToDrawFont() const {
  ToQFont();
  if (!cache_->have_draw_font) {
    cache_->draw_font = cache_->font;
    cache_->draw_font.setHintingPreference(QFont::PreferFullHinting);
    cache_->have_draw_font = true;
  }
  return cache_->draw_font;
}

namespace {

// Text is drawn in pieces of at most this many characters, so that what a
// line of any length costs while it is drawn stays bounded: the platform's
// glyph lists take tens of bytes per character.
constexpr qsizetype kDrawPiece = 4096;

// The x range, in the painter's coordinates, that drawing can reach.
std::pair<double, double> DrawableSpan(const QPainter& painter) {
  QRectF area;
  if (painter.hasClipping()) {
    area = painter.clipBoundingRect();
  } else if (const QPaintDevice* device = painter.device()) {
    area = painter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
  } else {
    return {-1e300, 1e300};
  }
  return {area.left(), area.right()};
}

}  // namespace

bool ScreenBreaksOneBitText() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s && s->depth() == 16;
}

QFont TFont::ToWidgetFont() const {
  QFont f = ToQFont();
  if (ScreenBreaksOneBitText()) f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

bool OneBitTextBreaksOn(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* target = engine->paintDevice();
  return target && target->devType() == QInternal::Image &&
         static_cast<QImage*>(target)->format() == QImage::Format_RGB16;
}

namespace {

// Whether the painter moves what it draws by more than its own transforms:
// a child widget painting straight onto its window's surface is moved to
// its place in the window by the painter's device offset. The raster engine
// draws a glyph run's underline and strike-out with that offset applied
// twice, below or beside the widget, where they are cut away.
bool DeviceOffsetOn(QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine && engine->type() == QPaintEngine::Raster && painter.deviceTransform() != painter.combinedTransform();
}

}  // namespace

void TFont::DrawGlyphs(QPainter& painter, double x, int baseline, const QString& text) const {
  const bool lines = ToQFont().underline() || ToQFont().strikeOut();
  // A layer has no device offset: the lines drawn on it stand under and
  // through their text.
  if (OneBitTextBreaksOn(painter) || (lines && DeviceOffsetOn(painter)))
    DrawGlyphsThroughLayer(painter, x, baseline, text);
  else
    DrawGlyphsOn(painter, x, baseline, text);
}

// The text is drawn on a 32-bit layer as it would be on the surface (the
// same transformation, pen and font, moved to the layer's corner), and the
// layer, clear but for the glyphs' pixels, is copied onto the surface.
void TFont::DrawGlyphsThroughLayer(QPainter& painter, double x, int baseline, const QString& text) const {
  const QFontMetricsF metrics(ToDrawFont());
  const double margin = metrics.height();  // overhangs, underline, strike-out
  // A text longer than a piece is not measured whole: the layer is cut to
  // the surface anyway.
  const double width = text.size() <= kDrawPiece ? metrics.horizontalAdvance(text) : 1e6;
  const QRectF logical(x - margin, baseline - metrics.ascent() - margin, width + 2 * margin,
                       metrics.height() + 2 * margin);
  const QTransform to_device = painter.combinedTransform();
  const QPaintDevice* device = painter.device();
  const QRect area = to_device.mapRect(logical).toAlignedRect() & QRect(0, 0, device->width(), device->height());
  if (area.isEmpty()) return;
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter on_layer(&layer);
    on_layer.setTransform(to_device * QTransform::fromTranslate(-area.x(), -area.y()));
    on_layer.setPen(painter.pen());
    on_layer.setFont(painter.font());
    on_layer.setRenderHints(painter.renderHints());
    DrawGlyphsOn(on_layer, x, baseline, text);
  }
  painter.save();
  painter.setWorldMatrixEnabled(false);
  painter.setViewTransformEnabled(false);
  painter.drawImage(area.topLeft(), layer);
  painter.restore();
}

void TFont::DrawGlyphsOn(QPainter& painter, double x, int baseline, const QString& text) const {
  ToDrawFont();
  // Hinted text advances as it is measured, by the hinted glyphs.
  if (!hinted_ && !cache_->have_raw) {
    cache_->measure_raw = QRawFont::fromFont(cache_->font);
    cache_->draw_raw = QRawFont::fromFont(cache_->draw_font);
    cache_->have_raw = true;
  }
  const auto [left, right] = DrawableSpan(painter);
  if (hinted_ || !cache_->draw_raw.isValid() || !cache_->measure_raw.isValid()) {
    painter.setFont(cache_->draw_font);
    if (text.size() <= kDrawPiece) {
      painter.drawText(QPointF(std::round(x), baseline), text);
      return;
    }
    // A long text piece by piece, each where the ones before it end; only
    // the pieces that can show are drawn.
    QFontMetricsF metrics(cache_->draw_font);
    double at = x;
    for (qsizetype start = 0; start < text.size() && at <= right; start += kDrawPiece) {
      const QString piece = text.mid(start, kDrawPiece);
      const double width = metrics.horizontalAdvance(piece);
      if (at + width >= left) painter.drawText(QPointF(std::round(at), baseline), piece);
      at += width;
    }
    return;
  }
  // Positions are taken from the first glyph's pixel, which is where the
  // run's underline and strike-out start.
  const double origin = std::floor(x + 0.5);
  const QTransform moved = painter.worldTransform();
  const bool unmoved_lines =
      moved.type() == QTransform::TxTranslate && (cache_->font.underline() || cache_->font.strikeOut());
  double cum = x;
  for (qsizetype start = 0; start < text.size() && cum <= right; start += kDrawPiece) {
    const QList<quint32> glyphs = cache_->draw_raw.glyphIndexesForString(text.mid(start, kDrawPiece));
    const QList<QPointF> advances = cache_->measure_raw.advancesForGlyphIndexes(glyphs);
    double width = 0;
    for (const QPointF& a : advances) width += a.x();
    if (cum + width < left) {  // wholly before what can show
      cum += width;
      continue;
    }
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      positions.append(QPointF(std::floor(cum + 0.5) - origin, 0));
      if (i < advances.size()) cum += advances[i].x();
    }
    QGlyphRun run;
    run.setRawFont(cache_->draw_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(cache_->font.underline());
    run.setStrikeOut(cache_->font.strikeOut());
    if (unmoved_lines) {
      // A moved painter (a canvas whose window origin is not 0, as when a
      // part of a page is repainted) would draw the underline and
      // strike-out moved twice, away from their text: the run is drawn at
      // its pixel without the move.
      painter.save();
      painter.resetTransform();
      painter.drawGlyphRun(moved.map(QPointF(origin, baseline)), run);
      painter.restore();
    } else {
      painter.drawGlyphRun(QPointF(origin, baseline), run);
    }
  }
}

TTextMetric TFont::Metrics() const {
  const QFont& qf = ToQFont();
  if (cache_->have_metrics) return cache_->metrics;
  int em = qf.pixelSize();
  TTextMetric m;
  const FaceTables& t = TablesFor(ResolveFontFamily(name_), style_ & fsBold, style_ & fsItalic);
  if (t.valid) {
    m.Ascent = RoundScaled(t.win_ascent, em, t.units_per_em);
    m.Descent = RoundScaled(t.win_descent, em, t.units_per_em);
    int gap = t.hhea_line_gap - ((t.win_ascent + t.win_descent) - (t.hhea_ascender - t.hhea_descender));
    m.ExternalLeading = gap > 0 ? RoundScaled(gap, em, t.units_per_em) : 0;
    m.AveCharWidth = RoundScaled(t.avg_char_width, em, t.units_per_em);
    m.MaxCharWidth = RoundScaled(t.max_advance, em, t.units_per_em);
  } else {
    QFontMetricsF fm(qf);
    m.Ascent = static_cast<int>(std::ceil(fm.ascent()));
    m.Descent = static_cast<int>(std::ceil(fm.descent()));
    m.ExternalLeading = static_cast<int>(std::lround(fm.leading()));
    m.AveCharWidth = static_cast<int>(std::lround(fm.averageCharWidth()));
    m.MaxCharWidth = static_cast<int>(std::lround(fm.maxWidth()));
  }
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = m.Height - em;
  cache_->metrics = m;
  cache_->have_metrics = true;
  return m;
}

double TFont::Advance(const QString& text) const {
  ToQFont();
  if (!cache_->measurer) cache_->measurer = std::make_unique<QFontMetricsF>(cache_->font);
  if (text.size() <= kDrawPiece) return cache_->measurer->horizontalAdvance(text);
  double sum = 0;
  for (qsizetype start = 0; start < text.size(); start += kDrawPiece)
    sum += cache_->measurer->horizontalAdvance(text.mid(start, kDrawPiece));
  return sum;
}

int TFont::TextWidth(const std::string& text) const {
  if (text.empty()) return 0;
  double sum = 0;
  for (size_t start = 0; start < text.size(); start += kDrawPiece)
    sum += Advance(AnsiToQStringWhole(text.substr(start, kDrawPiece)));
  return static_cast<int>(std::ceil(sum - 1e-6));
}

void TFont::DrawAnsiGlyphs(QPainter& painter, double x, int baseline, const std::string& text) const {
  if (text.size() <= static_cast<size_t>(kDrawPiece)) {
    DrawGlyphs(painter, x, baseline, AnsiToQStringWhole(text));
    return;
  }
  const auto [left, right] = DrawableSpan(painter);
  double at = x;
  for (size_t start = 0; start < text.size() && at <= right; start += kDrawPiece) {
    const QString piece = AnsiToQStringWhole(text.substr(start, kDrawPiece));
    const double width = Advance(piece);
    if (at + width >= left) DrawGlyphs(painter, at, baseline, piece);
    at += width;
  }
}
