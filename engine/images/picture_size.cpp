/*
 * Estimates the memory a picture costs in two ways: from header fields read before decoding, with
 * the format told by its leading bytes, and from the bitmaps and masks a decoded picture holds.
 * Colour counts 4 bytes a pixel; a mask counts one bit a pixel, with each row rounded up to whole
 * bytes. The file variant reads a bounded prefix and hands it to the buffer variant. -1 means the
 * size could not be told.
 */
#include "engine/images/picture_size.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/images/gif_animation.h"
#include "engine/images/gif_decoder.h"
#include "engine/images/pictures.h"
#include "platform/core/paths.h"

namespace {

constexpr int64_t kBytesPerPixel = 4;

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

// Sides of zero or below give 0. The math is 64-bit, so 65535 x 65535 x 4, about 17 billion bytes,
// does not overflow.
int64_t Area(int64_t w, int64_t h) { return w <= 0 || h <= 0 ? 0 : w * h * kBytesPerPixel; }

int64_t BmpBytes(const uint8_t* d, size_t n) {
  // Needs bytes through offset 25 for the 32-bit width and height at 18 and 22. A header size of
  // 12 means 16-bit sides at 18 and 20.
  if (n < 26) return -1;
  uint32_t header = Le32(d + 14);
  if (header == 12) return Area(Le16(d + 18), Le16(d + 20));
  int32_t w = static_cast<int32_t>(Le32(d + 18));
  int32_t h = static_cast<int32_t>(Le32(d + 22));
  // A negative height marks top-down rows; only its magnitude counts.
  int64_t hh = h < 0 ? -static_cast<int64_t>(h) : h;
  return Area(w, hh);
}

int64_t PngBytes(const uint8_t* d, size_t n) {
  // IHDR must be the first chunk, right after the 8-byte signature and 4-byte length, with width
  // and height big-endian at 16 and 20.
  if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return -1;
  return Area(Be32(d + 16), Be32(d + 20));
}

// The first start-of-frame marker gives the picture's size.
int64_t JpegBytes(const uint8_t* d, size_t n) {
  // Starts past the SOI marker and walks the marker segments. Each step needs the bytes through i
  // + 8 that hold a frame header's height and width.
  size_t i = 2;
  while (i + 9 < n) {
    if (d[i] != 0xFF) return -1;
    uint8_t m = d[i + 1];
    // Fill bytes 0xFF before a marker are skipped one at a time.
    if (m == 0xFF) {
      ++i;
      continue;
    }
    // Standalone markers (SOI, TEM, RST0..RST7) carry no length field.
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      i += 2;
      continue;
    }
    // SOF markers C0..CF, except DHT (C4), JPG (C8) and DAC (CC). Height is at offset 5 and width
    // at 7.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
      return Area(Be16(d + i + 7), Be16(d + i + 5));
    // Any other segment is skipped by its big-endian length, which counts its own two bytes.
    i += 2 + Be16(d + i + 2);
  }
  return -1;
}

int64_t GifBytes(const uint8_t* d, size_t n) {
  TGifParse parse;
  if (!ParseGif(d, n, true, parse)) return -1;
  // The composed picture, and the frames the decoder would keep.
  int64_t frames = 0;
  const int64_t limit = GifLimits().MaxFramePixels;
  for (const auto& f : parse.Frames) {
    int64_t px = static_cast<int64_t>(std::max(f->Width, 0)) * std::max(f->Height, 0);
    // Stops at the first frame that would pass the limit. Example: with a limit of 1000 and frames
    // of 600 and 500 pixels, only the first counts.
    if (frames + px > limit) break;
    frames += px;
  }
  return Area(parse.Width, parse.Height) + frames * kBytesPerPixel;
}

int64_t BitmapBytes(const TBitmap& b) { return Area(b.Width(), b.Height()); }
int64_t MaskBytes(const TMask& m) {
  int64_t w = std::max(m.Width(), 0), h = std::max(m.Height(), 0);
  // Example: a mask 10 pixels wide uses 2 bytes a row.
  return (w + 7) / 8 * h;
}

}  // namespace

int64_t DeclaredPictureBytes(const uint8_t* data, size_t size) {
  // Fewer than 4 bytes cannot hold any of the signatures checked below.
  if (data == nullptr || size < 4) return -1;
  if (data[0] == 'B' && data[1] == 'M') return BmpBytes(data, size);
  if (std::memcmp(data, "GIF", 3) == 0) return GifBytes(data, size);
  if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) return PngBytes(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return JpegBytes(data, size);
  return -1;
}

int64_t DeclaredPictureFileBytes(const std::string& path) {
  FILE* f = std::fopen(NativePath(path).c_str(), "rb");
  if (f == nullptr) return -1;
  // The header of a BMP, PNG or JPEG lies near the start (a JPEG's frame
  // marker may follow large metadata); a GIF's frames run through the file.
  std::vector<uint8_t> head(256 * 1024);
  size_t got = std::fread(head.data(), 1, head.size(), f);
  // Only a GIF that filled the whole first read keeps reading, doubling the buffer each time.
  if (got >= 3 && std::memcmp(head.data(), "GIF", 3) == 0 && got == head.size()) {
    for (;;) {
      size_t before = head.size();
      head.resize(before * 2);
      size_t more = std::fread(head.data() + before, 1, before, f);
      got = before + more;
      // Stops on a short read or once the buffer reaches 64 MiB. The last pass grows it from 32 to
      // 64 MiB, so no more than 64 MiB is read.
      if (more < before || head.size() >= (size_t{64} << 20)) break;
    }
  }
  std::fclose(f);
  // got counts only the bytes read, so the unused tail of the buffer is never parsed.
  return DeclaredPictureBytes(head.data(), got);
}

int64_t DecodedPictureBytes(const TPictureBase& picture) {
  if (auto* still = dynamic_cast<const TBitmapPicture*>(&picture)) return BitmapBytes(still->Bitmap);
  if (auto* mask = dynamic_cast<const TMaskPicture*>(&picture)) return MaskBytes(mask->Mask);
  if (auto* gif = dynamic_cast<const TGIFImage*>(&picture)) {
    // Counts the composed picture and its mask, plus each frame's bitmap and mask; frames are
    // numbered from 1.
    int64_t total = Area(gif->Width(), gif->Height()) + MaskBytes(gif->ComposedMask());
    for (int n = 1; n <= gif->FrameCount; ++n) {
      const TGIFFrame& f = gif->Frame(n);
      total += BitmapBytes(f.Bitmap) + MaskBytes(f.MaskBitmap);
    }
    return total;
  }
  // Any other picture kind is counted from its width and height alone.
  return Area(picture.Width(), picture.Height());
}
