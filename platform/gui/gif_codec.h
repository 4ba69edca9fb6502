// The first frame of a GIF picture.
//
// A GIF starts with "GIF87a" or "GIF89a", then the logical screen: width and
// height (16-bit little-endian), a packed byte (bit 7 global colour table,
// bits 0-2 table size 2^(n+1)), the background colour index and the aspect
// byte, then the global colour table (3 bytes an entry). Blocks follow:
// 0x21 extensions (label byte, then sub-blocks each a length byte and that
// many bytes, ended by a 0 length; label 0xF9 is the graphic control
// extension whose first data byte has the transparency flag in bit 0 and
// whose fourth byte is the transparent index), 0x2C images and 0x3B the
// trailer. An image is its left, top, width, height (16-bit each), a packed
// byte (bit 7 local colour table, bit 6 interlaced, bits 0-2 table size),
// the local table, the LZW minimum code size and the LZW data in
// sub-blocks. The codes are variable-length, least significant bit first,
// starting at minimum size + 1 bits with clear = 2^min and end = clear + 1;
// the table grows to at most 4096 entries (12-bit codes). Interlaced
// images store rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ..., then the
// odd rows.
//
// The first image is placed on the logical screen, whose other pixels take
// the background colour. The transparent colour stays a real colour in the
// picture; the pixels that use it are reported in a mask.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QImage>

#include "platform/gui/bitmap.h"

struct GifFrame {
  QImage image;           // RGB32, logical screen size
  TMask mask;             // set where the transparent index (or uncovered screen) shows
  bool transparent = false;
  int transparent_index = -1;
  QRgb transparent_color = 0;
};

// False when the bytes hold no decodable first image. A truncated LZW
// stream keeps the pixels decoded so far (the rest takes index 0).
bool DecodeGifFirstFrame(const uint8_t* data, size_t size, GifFrame& out);
