/*
 * Keeps bitmap pixels as an RGB32 QImage and transparency masks as one byte per pixel. A bitmap's
 * canvas is made on first use and keeps a painter open on the image, so every read, copy, resize
 * or replacement of the pixels first calls Flush to end that painting; the canvas's next drawing
 * call opens it again. A mask adds a coverage array only once some pixel gets partial alpha.
 */
#include "platform/gui/bitmap.h"

#include <algorithm>

#include "platform/gui/bmp_codec.h"
#include "platform/gui/canvas.h"

namespace {

// Zero or negative sizes give a null image, which reports 0 for width and height so the bitmap is
// Empty; a failed allocation throws instead.
QImage WhiteImage(int w, int h) {
  if (w <= 0 || h <= 0) return QImage();
  QImage img(w, h, QImage::Format_RGB32);
  if (img.isNull()) throw EOutOfResources("Out of Resources");
  img.fill(Qt::white);
  return img;
}

// Every stored image is forced to RGB32; one already in that format is returned as is.
QImage Opaque(const QImage& image) {
  if (image.isNull()) return QImage();
  if (image.format() == QImage::Format_RGB32) return image;
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int width, int height) : image_(WhiteImage(width, height)) {}
TBitmap::TBitmap(const QImage& image) : image_(Opaque(image)) {}

// The comma expression ends any painting on the source before its pixels are taken.
TBitmap::TBitmap(const TBitmap& other) : image_((other.Flush(), other.image_)) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  // Both painters end first: the source's so its drawing is in the pixels taken, this one's so no
  // painter stays open on the image being replaced.
  other.Flush();
  Flush();
  image_ = other.image_;
  return *this;
}

TBitmap::~TBitmap() { Flush(); }

void TBitmap::Flush() const {
  if (canvas_) canvas_->EndPaint();
}

int TBitmap::Width() const { return image_.width(); }
int TBitmap::Height() const { return image_.height(); }

// The old pixels are drawn in Source mode at the origin, so what lies past the new size is
// dropped; e.g. 10x10 to 20x5 keeps the top 5 rows, and columns 10 to 19 stay white.
void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  Flush();
  QImage next = WhiteImage(width, height);
  if (!next.isNull() && !image_.isNull()) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
}

TColor TBitmap::Pixel(int x, int y) const {
  Flush();
  if (!image_.valid(x, y)) return clNone;
  return FromQRgb(image_.pixel(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor c) {
  Flush();
  if (!image_.valid(x, y)) return;
  TColor rgb = ColorToRGB(c);
  image_.setPixel(x, y, qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(&image_);
  return *canvas_;
}

const QImage& TBitmap::Image() const {
  Flush();
  return image_;
}

void TBitmap::SetImage(const QImage& image) {
  Flush();
  image_ = Opaque(image);
}

// Reads from the current position to the stream's end; an empty remainder or bytes DecodeBmp
// refuses raise EInvalidGraphic and leave the old picture in place.
void TBitmap::LoadFromStream(TStream& stream) {
  int64_t n = stream.Size() - stream.Position();
  if (n <= 0) throw EInvalidGraphic("Bitmap image is not valid");
  std::string bytes(static_cast<size_t>(n), '\0');
  stream.ReadBuffer(bytes.data(), n);
  QImage img = DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (img.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  SetImage(img);
}

TBitmap TBitmap::FromResource(const std::string& name, const std::string& type) {
  TResourceStream stream(name, type);
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  return bitmap;
}

void TBitmap::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TBitmap::SaveToStream(TStream& stream) const { stream.WriteString(EncodeBmp(Image())); }

void TBitmap::SaveToFile(const std::string& path) const {
  TFileStream f(path, fmCreate);
  SaveToStream(f);
}

// ---- mask ---------------------------------------------------------------------

TMask::TMask(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      bits_(static_cast<size_t>(width_) * height_, 0) {}

bool TMask::Transparent(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return bits_[static_cast<size_t>(y) * width_ + x] != 0;
}

void TMask::SetTransparent(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[static_cast<size_t>(y) * width_ + x] = on ? 1 : 0;
}

// Zero or less sets the bit; 1 to 254 creates the coverage array (all 255) on first use and stores
// the value; 255 or more clears the bit and resets any stored coverage to 255.
void TMask::SetAlpha(int x, int y, int alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = static_cast<size_t>(y) * width_ + x;
  bits_[i] = alpha <= 0 ? 1 : 0;
  if (alpha > 0 && alpha < 255) {
    if (alpha_.empty()) alpha_.assign(bits_.size(), 255);
    alpha_[i] = static_cast<uint8_t>(alpha);
  } else if (!alpha_.empty()) {
    alpha_[i] = 255;
  }
}

int TMask::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 255;
  size_t i = static_cast<size_t>(y) * width_ + x;
  if (bits_[i]) return 0;
  return alpha_.empty() ? 255 : alpha_[i];
}

TMask TMask::FromColor(const TBitmap& bitmap, TColor color) {
  const QImage& img = bitmap.Image();
  TMask m(img.width(), img.height());
  TColor rgb = ColorToRGB(color);
  // Only the low 24 bits are compared, so the alpha byte of the RGB32 pixels plays no part in the
  // match.
  QRgb key = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) m.bits_[static_cast<size_t>(y) * m.width_ + x] = 1;
  }
  return m;
}

TMask TMask::FromLowerLeft(const TBitmap& bitmap) {
  if (bitmap.Empty()) return TMask();
  return FromColor(bitmap, bitmap.Pixel(0, bitmap.Height() - 1));
}

TBitmap TMask::ToBitmap() const {
  QImage img(width_, height_, QImage::Format_RGB32);
  for (int y = 0; y < height_; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < width_; ++x)
      line[x] = bits_[static_cast<size_t>(y) * width_ + x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  }
  return TBitmap(img);
}

TMask TMask::FromBitmap(const TBitmap& mono) {
  const QImage& img = mono.Image();
  TMask m(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qGray(line[x]) >= 128) m.bits_[static_cast<size_t>(y) * m.width_ + x] = 1;
  }
  return m;
}

// Only the area both cover is changed, so bitmap pixels beyond the mask stay opaque. A set bit
// gives fully transparent black; partial coverage replaces only the alpha byte, leaving the colour
// unpremultiplied as ARGB32 expects.
QImage TMask::ApplyTo(const TBitmap& bitmap) const {
  QImage img = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
  int h = std::min(img.height(), height_), w = std::min(img.width(), width_);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * width_ + x;
      if (bits_[i]) line[x] = 0;
      else if (!alpha_.empty() && alpha_[i] < 255) line[x] = (line[x] & 0x00FFFFFFu) | (uint32_t{alpha_[i]} << 24);
    }
  }
  return img;
}
