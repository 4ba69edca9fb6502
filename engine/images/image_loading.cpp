/*
 * Loads pictures from files or memory streams into bitmaps, optionally snapped to the engine's
 * palette, and builds transparency masks. Plain loads detect the kind, decode, then finish through
 * ConvertToPalette. Transparent loads first scan the GIF or PNG structure for a transparent
 * colour. They then either fall back to a plain or alpha-channel load or go through LoadWithMask.
 * The scanners use TKeepPosition so the caller's stream position is kept, and TDib and the draw
 * helpers serve output.
 */
#include "engine/images/image_loading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/images/palette.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

// The image-library stand-in: one decoder per kind, from a file or memory.
// Kind 0 and failures give null.
std::unique_ptr<TBitmap> Decode(const uint8_t* data, size_t size, TPictureKind kind) {
  if (kind == pkUnknown || !data || size == 0) return nullptr;
  TDecodedPicture picture;
  if (!DecodePicture(data, size, picture, kind)) return nullptr;
  return std::make_unique<TBitmap>(picture.Bitmap);
}

std::unique_ptr<TBitmap> DecodeFile(const std::string& name, TPictureKind kind) {
  if (kind == pkUnknown) return nullptr;
  TDecodedPicture picture;
  if (!DecodePictureFile(name, picture, kind)) return nullptr;
  return std::make_unique<TBitmap>(picture.Bitmap);
}

// Palette conversion is the last step and runs only when asked; a null bitmap passes through.
std::unique_ptr<TBitmap> Finish(std::unique_ptr<TBitmap> bitmap, bool to_palette) {
  if (bitmap && to_palette) bitmap = ConvertToPalette(std::move(bitmap));
  return bitmap;
}

// PNG chunk lengths are 32-bit big-endian values.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Restores a stream's position when it goes out of scope.
class TKeepPosition {
 public:
  explicit TKeepPosition(TStream& s) : s_(s), pos_(s.Position()) {}
  // Runs even when a scan returns early or throws, so the stream goes back to where it was.
  ~TKeepPosition() { s_.SetPosition(pos_); }

 private:
  TStream& s_;
  int64_t pos_;
};

// The shared second half of the transparent loaders: the picture loaded
// once without the palette gives the mask; only with a mask is a picture
// returned (again through the palette on palette screens).
template <typename Load>
std::unique_ptr<TBitmap> LoadWithMask(int kind, bool found, TColor color, std::unique_ptr<TMask>& mask,
                                      Load load) {
  // Cleared first, so a null result never leaves an old mask behind.
  mask.reset();
  std::unique_ptr<TBitmap> first = load(false);
  if (!first) return nullptr;
  // The mask comes from the unconverted picture, so its pixels still hold the exact scanned
  // colour. Kind 1, or no scan result, uses the lower-left pixel instead.
  mask = MakeImageMask(*first, kind != tkLowerLeft && found, color);
  if (!mask) return nullptr;
  // On screens deeper than 8 bits the first load is the result. Otherwise the picture is loaded
  // again through the palette, and if that fails the mask is dropped too.
  if (ScreenDepth() > 8) return first;
  first.reset();
  std::unique_ptr<TBitmap> shown = load(true);
  if (!shown) mask.reset();
  return shown;
}

}  // namespace

std::unique_ptr<TBitmap> LoadImageFromStream(TMemoryStream* stream, bool to_palette) {
  if (!stream || stream->Size() <= 0) return nullptr;
  // Any exception from decoding or conversion becomes null.
  try {
    const uint8_t* data = stream->Memory();
    size_t size = static_cast<size_t>(stream->Size());
    return Finish(Decode(data, size, GetImageType(data, size)), to_palette);
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<TBitmap> LoadImageFromFile(const std::string& name, bool to_palette) {
  try {
    TPictureKind kind = GetImageFileType(name);
    std::unique_ptr<TBitmap> bitmap = DecodeFile(name, kind);
    // Only BMPs get a second attempt, and an empty result from it counts as failure.
    if (!bitmap && kind == pkBmp) {
      // The framework's own BMP reader is the second chance for BMPs.
      try {
        auto own = std::make_unique<TBitmap>();
        own->LoadFromFile(name);
        if (!own->Empty()) bitmap = std::move(own);
      } catch (const Exception&) {
      }
    }
    return Finish(std::move(bitmap), to_palette);
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<TBitmap> LoadImageFile(const std::string& name) { return LoadImageFromFile(name, true); }

namespace {

// The colour type of a PNG (IHDR's tenth byte), or -1.
int PngColorType(const uint8_t* data, size_t size) {
  // IHDR follows the 8-byte signature and its 4-byte length, at offset 12. Its data starts at 16,
  // so the colour type is byte 16 + 9 = 25, which needs 26 bytes.
  if (size < 26 || GetImageType(data, size) != pkPng || std::memcmp(data + 12, "IHDR", 4) != 0) return -1;
  return data[25];
}

// A picture without a scanned transparent colour. A PNG that is not a
// palette picture keeps the transparency of its own alpha channel (or
// colour key), partly clear pixels blended with what lies behind them;
// every other kind is plain. Kind becomes 3 when such a mask comes back.
std::unique_ptr<TBitmap> LoadPlainOrAlpha(const uint8_t* data, size_t size, int& kind,
                                          std::unique_ptr<TMask>& mask) {
  int color_type = PngColorType(data, size);
  // Palette PNGs (colour type 3) and non-PNGs give null, so the caller loads them plainly.
  if (color_type < 0 || color_type == 3) return nullptr;
  TDecodedPicture decoded;
  if (!DecodePicture(data, size, decoded, pkPng)) return nullptr;
  if (!decoded.Mask.Empty()) {
    mask = std::make_unique<TMask>(decoded.Mask);
    kind = tkPngEntry0;
  }
  // Converted like the other loads; on screens over 8 bits the bitmap comes back unchanged.
  return ConvertToPalette(std::make_unique<TBitmap>(decoded.Bitmap));
}

}  // namespace

std::unique_ptr<TBitmap> LoadTransparentImageFile(const std::string& name, int& kind,
                                                  std::unique_ptr<TMask>& mask) {
  mask.reset();
  if (!FileExists(name)) return nullptr;
  // The extension is lower-cased and cut to 10 characters before the comparisons.
  std::string ext = LowerCase(ExtractFileExt(name)).substr(0, 10);
  TColor color = 0;
  bool found = false;
  if (ext == ".gif" && GetGifTransparencyFile(name, color)) {
    kind = tkGifIndex;
    found = true;
  } else if (ext == ".png" && GetPngTransparencyFile(name, color)) {
    kind = tkPngEntry0;
    found = true;
  }
  // Kinds 2 and 3 only mean something with the colour the scan found.
  if ((kind == tkGifIndex || kind == tkPngEntry0) && !found) kind = tkNone;
  // Kind 0 tries the alpha-channel path for PNG files and otherwise loads through the palette; a
  // read error while loading the PNG bytes gives null.
  if (kind == tkNone) {
    if (GetImageFileType(name) == pkPng) {
      try {
        TMemoryStream bytes;
        bytes.LoadFromFile(name);
        if (auto alpha = LoadPlainOrAlpha(bytes.Memory(), static_cast<size_t>(bytes.Size()), kind, mask))
          return alpha;
      } catch (const Exception&) {
        return nullptr;
      }
    }
    return LoadImageFile(name);
  }
  // Kinds 1 to 3 take the mask path; the lambda reloads the same file with or without the palette.
  return LoadWithMask(kind, found, color, mask,
                      [&](bool to_palette) { return LoadImageFromFile(name, to_palette); });
}

std::unique_ptr<TBitmap> LoadTransparentImageStream(TMemoryStream* stream, int& kind,
                                                    std::unique_ptr<TMask>& mask) {
  mask.reset();
  if (!stream || stream->Size() < 20) return nullptr;
  // Rewound before the scans, which both restore the position they find.
  stream->SetPosition(0);
  TColor color = 0;
  bool found = false;
  if (GetGifTransparency(*stream, color)) {
    kind = tkGifIndex;
    found = true;
  } else if (GetPngTransparency(*stream, color)) {
    kind = tkPngEntry0;
    found = true;
  }
  if ((kind == tkGifIndex || kind == tkPngEntry0) && !found) kind = tkNone;
  if (kind == tkNone) {
    try {
      if (auto alpha = LoadPlainOrAlpha(stream->Memory(), static_cast<size_t>(stream->Size()), kind, mask))
        return alpha;
    } catch (...) {
      return nullptr;
    }
    // Anything but a non-palette PNG is loaded plainly through the palette.
    return LoadImageFromStream(stream, true);
  }
  return LoadWithMask(kind, found, color, mask,
                      [&](bool to_palette) { return LoadImageFromStream(stream, to_palette); });
}

bool GetGifTransparency(TStream& stream, TColor& color) {
  try {
    TKeepPosition keep(stream);
    // 790 bytes cover the 13-byte header, the largest 768-byte table and the 8-byte control block;
    // a shorter stream leaves the rest zero.
    uint8_t b[790] = {};
    stream.SetPosition(0);
    stream.Read(b, sizeof b);
    if (GetImageType(b, sizeof b) != pkGif89) return false;
    // Example: packed & 7 of 1 gives 3 << 2 = 12 table bytes, so the control block is looked for
    // at offset 25.
    size_t table = 3u << ((b[10] & 7) + 1);
    const uint8_t* gce = b + 13 + table;  // at most 13 + 768: inside the 790 bytes
    // gce[2] is the block size, gce[3] the packed byte with the transparency bit, and gce[6] the
    // transparent index.
    if (gce[0] != 0x21 || gce[1] != 0xF9 || !(gce[3] & 1)) return false;
    // The index picks a triple from the global table; 13 + 765 + 2 stays inside the buffer.
    const uint8_t* entry = b + 13 + 3 * gce[6];
    color = RGB(entry[0], entry[1], entry[2]);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool GetPngTransparency(TStream& stream, TColor& color) {
  try {
    TKeepPosition keep(stream);
    uint8_t sig[8] = {};
    stream.SetPosition(0);
    if (stream.Read(sig, 8) != 8 || GetImageType(sig, 8) != pkPng) return false;
    int64_t size = stream.Size();
    int64_t pos = 8;
    int color_type = -1;
    bool have_palette = false;
    TColor entry0 = 0;
    // Each chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, hence the step of 12
    // + length.
    while (pos + 8 <= size) {
      uint8_t head[8];
      stream.SetPosition(pos);
      if (stream.Read(head, 8) != 8) return false;
      int64_t length = BigEndian32(head);
      const char* type = reinterpret_cast<const char*>(head + 4);
      if (std::memcmp(type, "IHDR", 4) == 0) {
        uint8_t ihdr[13];
        if (length < 13 || stream.Read(ihdr, 13) != 13) return false;
        color_type = ihdr[9];
        // Only palette PNGs qualify; for any other colour type the scan stops at IHDR.
        if (color_type != 3) return false;
      } else if (std::memcmp(type, "PLTE", 4) == 0) {
        uint8_t rgb[3];
        if (color_type == 3 && length >= 3 && stream.Read(rgb, 3) == 3) {
          entry0 = RGB(rgb[0], rgb[1], rgb[2]);
          have_palette = true;
        }
      } else if (std::memcmp(type, "tRNS", 4) == 0) {
        uint8_t alpha;
        // The first tRNS byte is the alpha of palette entry 0, and a value below 127 counts as
        // transparent. Any tRNS that does not meet this ends the scan with false.
        if (color_type == 3 && have_palette && length >= 1 && stream.Read(&alpha, 1) == 1 && alpha < 127) {
          color = entry0;
          return true;
        }
        return false;
      } else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
        // Reaching IDAT or IEND without a tRNS ends the scan with false.
        return false;
      }
      pos += 12 + length;
    }
    return false;
  } catch (const Exception&) {
    return false;
  }
}

bool GetGifTransparencyFile(const std::string& name, TColor& color) {
  try {
    // Failures to open or read the file come back as false.
    TFileStream file(name, fmOpenRead | fmShareDenyWrite);
    return GetGifTransparency(file, color);
  } catch (const Exception&) {
    return false;
  }
}

bool GetPngTransparencyFile(const std::string& name, TColor& color) {
  try {
    TFileStream file(name, fmOpenRead | fmShareDenyWrite);
    return GetPngTransparency(file, color);
  } catch (const Exception&) {
    return false;
  }
}

std::unique_ptr<TMask> MakeImageMask(const TBitmap& bitmap, bool use_color, TColor color) {
  if (bitmap.Empty()) return nullptr;
  // Without a colour, the lower-left pixel (x 0, last row) gives the transparent one.
  if (!use_color) color = bitmap.Pixel(0, bitmap.Height() - 1);
  return std::make_unique<TMask>(TMask::FromColor(bitmap, color));
}

std::unique_ptr<TBitmap> ConvertToPalette(std::unique_ptr<TBitmap> bitmap) {
  // Nothing changes on deep screens or without an engine palette.
  if (!bitmap || ScreenDepth() > 8 || !GlobalPalette()) return bitmap;
  QImage img = bitmap->Image().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      TColor c = PaletteColor(RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
      line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return std::make_unique<TBitmap>(img);
}

void TransparentStretchDraw(TCanvas& canvas, const TBitmap& bitmap, const TMask& mask, int h, int w,
                            int y, int x) {
  // The parameters arrive as height, width, y, x and are reordered into Bounds(x, y, w, h).
  canvas.StretchDrawMasked(Bounds(x, y, w, h), bitmap, mask);
}

TDib::TDib(const TBitmap& bitmap) {
  image_ = bitmap.Image().convertToFormat(QImage::Format_RGB888);
  // A null conversion of a non-empty bitmap means the rows could not be allocated.
  if (image_.isNull() && !bitmap.Empty()) throw std::bad_alloc();
}

void TDib::DrawDib(TCanvas& canvas, int x, int y, int w, int h, TCopyMode rop) const {
  if (image_.isNull()) return;
  // The canvas copy mode is restored after drawing, so later drawing is unaffected.
  TCopyMode saved = canvas.CopyMode();
  canvas.SetCopyMode(rop);
  canvas.StretchDraw(Bounds(x, y, w, h), TBitmap(image_));
  canvas.SetCopyMode(saved);
}

