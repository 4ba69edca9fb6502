// Turning picture files and picture data in memory into bitmaps for the
// document. The kind of a picture comes from its first bytes (the GUI
// layer's GetImageType and GetImageFileType: 0 unknown, 1 BMP, 2 GIF87a,
// 3 GIF89a, 4 PNG, 5 JPEG); BMP, GIF, PNG and JPEG are decoded by the GUI
// layer's picture decoders, which stand in for the image library. The
// transparent colour of GIF89a and palette PNG pictures is found by a scan
// of the file structure here, and masks are made from it.
//
// Transparency kinds (the in/out argument of the transparent loaders):
// 0 none, 1 the lower-left pixel's colour (asked for by the caller),
// 2 a GIF89a's transparent index, 3 a PNG's palette entry 0.
#pragma once

#include <memory>
#include <string>

#include <QImage>

#include "platform/core/stream.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/image_library.h"

enum TTransparencyKind { tkNone = 0, tkLowerLeft = 1, tkGifIndex = 2, tkPngEntry0 = 3 };

// A decoded picture, or null (unknown kind, a decoder failure or any
// exception). With ToPalette the picture is moved to the engine's palette
// on palette screens.
std::unique_ptr<TBitmap> LoadImageFromStream(TMemoryStream* stream, bool to_palette);
std::unique_ptr<TBitmap> LoadImageFromFile(const std::string& name, bool to_palette);
std::unique_ptr<TBitmap> LoadImageFile(const std::string& name);

// Pictures with a transparency mask: the one way documents read still
// pictures. The scan decides kinds 2 and 3 (for files by the extension
// ".gif" or ".png", for streams by trying the GIF scan, then the PNG scan):
// the mask leaves out every pixel of the found colour, whatever the
// decoder makes of the file's own transparency. Kind 1 comes from the
// caller. Kind 0 loads the plain picture with no mask, except that a PNG
// which is not a palette picture keeps its alpha channel as a mask with
// partial coverage (kind 3 then). Otherwise the result is null unless a
// mask could be made. On palette screens the picture is moved to the
// engine's palette after the mask is made. Streams of fewer than 20 bytes
// give null.
std::unique_ptr<TBitmap> LoadTransparentImageFile(const std::string& name, int& kind,
                                                  std::unique_ptr<TMask>& mask);
std::unique_ptr<TBitmap> LoadTransparentImageStream(TMemoryStream* stream, int& kind,
                                                    std::unique_ptr<TMask>& mask);

// Both scans read the stream from its start and keep its position.
// The transparent colour of a GIF89a whose first block after the global
// colour table is a graphic control extension with transparency.
bool GetGifTransparency(TStream& stream, TColor& color);
// Palette entry 0 of a palette PNG whose tRNS gives that entry an alpha
// below 127.
bool GetPngTransparency(TStream& stream, TColor& color);
bool GetGifTransparencyFile(const std::string& name, TColor& color);
bool GetPngTransparencyFile(const std::string& name, TColor& color);

// A mask with the pixels of Color set (without UseColor, of the lower-left
// pixel's colour), or null for an empty bitmap.
std::unique_ptr<TMask> MakeImageMask(const TBitmap& bitmap, bool use_color, TColor color);
// On screens of 8 bits or less the picture with every pixel moved to the
// nearest colour of the engine's palette; otherwise the picture unchanged.
std::unique_ptr<TBitmap> ConvertToPalette(std::unique_ptr<TBitmap> bitmap);

// Draws the bitmap stretched to W x H at X, Y leaving out the pixels the
// mask marks transparent.
void TransparentStretchDraw(TCanvas& canvas, const TBitmap& bitmap, const TMask& mask, int h, int w,
                            int y, int x);

// A device-independent copy of a bitmap, for printing pictures: rows of
// 24-bit colours (bit count 24; a picture of 16 or 32 bits per pixel is kept
// as 24).
class TDib {
 public:
  // std::bad_alloc when the rows cannot be had.
  explicit TDib(const TBitmap& bitmap);
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  int BitCount() const { return 24; }
  int ImageSize() const { return ((BitCount() * Width() + 31) / 32 * 4) * Height(); }
  const QImage& Bits() const { return image_; }
  // The whole DIB stretched to the rectangle with the raster operation.
  void DrawDib(TCanvas& canvas, int x, int y, int w, int h, TCopyMode rop) const;

 private:
  QImage image_;  // RGB888
};
