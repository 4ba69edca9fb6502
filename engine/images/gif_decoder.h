// Reading every frame of a GIF picture for the animated pictures of the
// engine.
//
// The format: the signature "GIF87a" or "GIF89a" (any "GIF" is accepted),
// the logical screen descriptor (width and height as 16-bit little-endian
// values, a packed byte whose bit 7 announces a global colour table of
// 2^((packed and 7) + 1) RGB triples, the background index and the aspect
// byte), the global table, then blocks:
// - 0x21 extensions: a label byte and sub-blocks (a length byte and that
//   many bytes each, ended by a zero length). Label 0xF9, the graphic
//   control extension: packed byte (disposal in bits 2-4, transparency in
//   bit 0), the delay in hundredths of a second, the transparent index; it
//   applies to the next image. 0xFE comment text; 0xFF application block,
//   where "NETSCAPE" with the code "2.0" carries the loop count; 0x01 plain
//   text, skipped.
// - 0x2C images: left, top, width, height (16-bit each), a packed byte
//   (bit 7 local colour table of 2^((packed and 7) + 1) triples, bit 6
//   interlaced), the local table, the LZW minimum code size and the LZW
//   data in sub-blocks. Codes are read least significant bit first,
//   starting at minimum size + 1 bits with Clear = 2^min and End = Clear + 1;
//   the string table grows to 4096 entries and the code width to 12 bits.
//   Interlaced images store rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ...,
//   then the odd rows.
// - 0x3B ends the picture; any other byte ends it too.
//
// Everything here is bounds-checked: truncated data, bad codes and absurd
// sizes end a frame or the parse, never read or write out of bounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"

// Bounded reading over the GIF bytes: past the end every byte reads -1.
class TGifReader {
 public:
  TGifReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Has(size_t n) const { return n <= size_ - pos_; }
  int Byte() { return pos_ < size_ ? data_[pos_++] : -1; }
  int Peek() const { return pos_ < size_ ? data_[pos_] : -1; }
  int Word();  // -1 when fewer than two bytes are left
  void Skip(size_t n) { pos_ = Has(n) ? pos_ + n : size_; }
  // Copies n bytes (zeros past the end).
  void Read(uint8_t* out, size_t n);
  // Skips sub-blocks up to and including the zero-length terminator.
  void SkipSubBlocks();
  size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The graphic control extension in force for the next image.
struct TGIFControl {
  bool Present = false;
  uint8_t Packed = 0;
  int DelayHundredths = 0;
  uint8_t TransparentIndex = 0;
};

using TGIFColorTable = std::array<uint8_t, 768>;

// One image of a GIF.
class TGIFFrame {
 public:
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int LocalColorBits = 0;    // 0 without a local table
  int Delay = 0;             // milliseconds
  uint8_t Disposal = 0;      // 0, 1 keep; 2 restore background; 3 restore previous
  bool HasLocalTable = false;
  bool Interlaced = false;
  bool Transparent = false;
  uint8_t TransparentIndex = 0;
  std::array<uint8_t, 3> TransparentColor{};  // red, green, blue
  TGIFColorTable ColorTable{};  // the local table, else the global one
  TBitmap Bitmap;     // the decoded picture, transparent pixels black
  TMask MaskBitmap;   // set bits are transparent; only when Transparent
  std::string Comment;

  // Reads the image descriptor and, when decoding, the picture (its
  // colours moved to the engine's palette on palette screens); otherwise
  // the picture data is skipped. False when no descriptor is there.
  bool Read(TGifReader& r, const TGIFColorTable& global, const TGIFControl& gce, bool decode);
  // Decodes the LZW data into Width x Height colour indices, rows top-down
  // (interlaced rows put in place). Pixels the data does not reach keep
  // the value the buffer holds on entry.
  void Decode(TGifReader& r, std::vector<uint8_t>& pixels);
};

// Limits on what a GIF may make us allocate: the canvas (logical screen
// widened to every frame) and the pixels of all decoded frames together.
// A GIF over the canvas limit is refused; frames past the total are dropped.
struct TGifLimits {
  int64_t MaxCanvasPixels = 16LL * 1024 * 1024;
  int64_t MaxFramePixels = 64LL * 1024 * 1024;
};
TGifLimits GifLimits();
void SetGifLimits(const TGifLimits& limits);

// The result of parsing a whole GIF.
struct TGifParse {
  int ScreenWidth = 0, ScreenHeight = 0;
  int Width = 0, Height = 0;  // the canvas
  int ColorBits = 0;
  TGIFColorTable GlobalColorTable{};
  int LoopCount = 1;
  bool HasTransparency = false;
  std::vector<std::shared_ptr<TGIFFrame>> Frames;
};

constexpr int MaxGifFrames = 256;

// False when the bytes are not a GIF (no "GIF" signature, no complete
// screen descriptor, or a canvas over the limit). A bad frame or unknown
// block ends the parse with the frames read so far.
bool ParseGif(const uint8_t* data, size_t size, bool header_only, TGifParse& out);
