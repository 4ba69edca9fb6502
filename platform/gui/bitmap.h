// Off-screen pictures. A TBitmap holds 32-bit opaque pixels shared between
// copies until one of them is changed (assigning a bitmap shares its pixels
// as the framework's bitmap assignment does). A TMask is a one-bit picture:
// a set bit marks a transparent pixel of the bitmap it belongs to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/stream.h"
#include "platform/gui/color.h"
#include "platform/gui/geometry.h"

class TCanvas;

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);  // filled white
  explicit TBitmap(const QImage& image);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap();

  void Assign(const TBitmap& source) { *this = source; }

  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Resizes keeping the top-left pixels; new area is white.
  void SetSize(int width, int height);
  void SetWidth(int w) { SetSize(w, Height()); }
  void SetHeight(int h) { SetSize(Width(), h); }

  TColor Pixel(int x, int y) const;  // clNone outside
  void SetPixel(int x, int y, TColor c);

  // A canvas that draws on this bitmap. It stays valid as long as the bitmap.
  TCanvas& Canvas();

  // The pixels (format RGB32); drawing through Canvas is flushed first.
  const QImage& Image() const;
  void SetImage(const QImage& image);

  // The framework's own BMP reader and writer (uncompressed and RLE BMPs of
  // 1, 4, 8, 16, 24 and 32 bits). EInvalidGraphic on bad data, EFOpenError
  // and friends from the file layer.
  void LoadFromFile(const std::string& path);
  void LoadFromStream(TStream& stream);
  void SaveToFile(const std::string& path) const;   // 24-bit BMP
  void SaveToStream(TStream& stream) const;
  // A bitmap built into the program (TResourceStream's name and type);
  // EResNotFound when there is none.
  static TBitmap FromResource(const std::string& name, const std::string& type = "BITMAP");

 private:
  void Flush() const;
  mutable QImage image_;
  std::unique_ptr<TCanvas> canvas_;
};

class TMask {
 public:
  TMask() = default;
  TMask(int width, int height);  // all opaque
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool Transparent(int x, int y) const;
  void SetTransparent(int x, int y, bool on);
  // Bits set where the bitmap has exactly the colour (flags masked).
  static TMask FromColor(const TBitmap& bitmap, TColor color);
  // Bits set where the bitmap's lower-left pixel colour appears.
  static TMask FromLowerLeft(const TBitmap& bitmap);
  // White (transparent) on black (opaque), for raster operations.
  TBitmap ToBitmap() const;
  static TMask FromBitmap(const TBitmap& mono);  // white pixels transparent
  // The mask as the alpha of the bitmap: clear where the bit is set, the
  // partial coverage where one is given, opaque elsewhere.
  QImage ApplyTo(const TBitmap& bitmap) const;
  // Partial coverage (pictures with an alpha channel): 1..254 is kept for
  // the pixel and blended when drawn; 0 sets the bit, 255 is opaque.
  void SetAlpha(int x, int y, int alpha);
  // 0 for a set bit, else the coverage (255 when none was given).
  int Alpha(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bits_;  // one byte per pixel keeps it simple
  std::vector<uint8_t> alpha_;  // per pixel when some coverage is partial
};
