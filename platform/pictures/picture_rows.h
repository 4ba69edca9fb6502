// A picture as the picture readers (png_reader.h, jpeg_reader.h) give it:
// rows of 8-bit samples, either four a pixel (red, green, blue, alpha) or,
// for a palette picture, one a pixel, an index into its palette. The
// bound of pixels every reader holds to, and what a reader's work cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most pixels a picture may have: a picture of more is refused from
// its header, before anything is allocated for its rows.
inline constexpr int64_t kMaxPicturePixels = int64_t{64} << 20;

struct TRgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct TPictureRows {
  uint32_t width = 0, height = 0;
  // A palette picture's colours, every index a row can hold among them
  // (those the file does not give are opaque black); empty when the rows
  // hold RGBA pixels.
  std::vector<TRgba> palette;
  // RGBA rows: some pixel may be less than opaque (the file gives an alpha
  // channel or a transparent colour).
  bool alpha = false;
  std::vector<uint8_t> pixels;  // height rows of RowBytes() bytes

  bool Indexed() const { return !palette.empty(); }
  size_t RowBytes() const { return Indexed() ? size_t{width} : size_t{width} * 4; }
  const uint8_t* Row(uint32_t y) const { return pixels.data() + y * RowBytes(); }
  uint8_t* Row(uint32_t y) { return pixels.data() + y * RowBytes(); }
};

// What reading a picture cost, for whoever watches a reader's work.
struct TReadWork {
  int scans = 0;               // JPEG: the scans begun
  uint64_t library_bytes = 0;  // PNG: what the library allocated, all told
};

// Turns a palette picture's indices into the RGBA pixels they stand for.
void ResolvePalette(TPictureRows& picture);
