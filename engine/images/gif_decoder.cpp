/*
 * Parses a GIF byte buffer into a canvas size, a loop count and a list of frames, each of which
 * may be decoded into a bitmap and a transparency mask. ParseGif walks the blocks with a bounded
 * TGifReader, collects the control and comment data, and hands them to the next image's
 * TGIFFrame::Read. Read takes the descriptor and the colour table. It then either skips the LZW
 * data or runs Decode, which pulls codes through TLzwBits and places pixels through TRowWriter,
 * before BuildPicture turns the indices into colours. The limits in g_limits are checked before
 * each frame is allocated.
 */
#include "engine/images/gif_decoder.h"

#include <algorithm>
#include <cstring>

#include <QImage>

#include "engine/images/palette.h"

namespace {

// File-wide limits read by every ParseGif call; SetGifLimits replaces them for later parses, and
// GifLimits hands out a copy.
TGifLimits g_limits;

// Codes are at most 12 bits wide, so the string table has entries 0 to 4095.
constexpr int kTableSize = 4096;

// LZW codes of variable width from the data sub-blocks, least significant
// bit first; a code may straddle two sub-blocks.
class TLzwBits {
 public:
  explicit TLzwBits(TGifReader& r) : r_(r) {}
  // The next code, or -1 when the data has run out.
  int Next(int width) {
    // Bits pile up in acc_ one byte at a time until width bits are there. At most width - 1 + 8 =
    // 19 bits are held, so 32 bits are enough. Example: width 9 from empty reads two bytes,
    // returns the low 9 of the 16 bits and keeps 7.
    while (count_ < width) {
      if (block_left_ == 0) {
        // Once the terminator or the end has been seen, no more length bytes are read, so every
        // later call keeps returning -1.
        if (ended_) return -1;
        int len = r_.Byte();
        if (len <= 0) {  // the terminator, or the end of the bytes
          ended_ = true;
          return -1;
        }
        block_left_ = len;
      }
      int b = r_.Byte();
      if (b < 0) {
        ended_ = true;
        block_left_ = 0;
        return -1;
      }
      --block_left_;
      acc_ |= static_cast<uint32_t>(b) << count_;
      count_ += 8;
    }
    // Least significant bits first: the code is the low width bits, and the rest shift down for
    // the next call.
    int code = static_cast<int>(acc_ & ((1u << width) - 1));
    acc_ >>= width;
    count_ -= width;
    return code;
  }
  // Drops the rest of the data up to its terminator.
  void SkipRest() {
    // Once Next has reached the terminator it is already consumed, so skipping again would eat
    // bytes of the following block.
    if (ended_) return;
    // The unread part of the current sub-block goes first, so that SkipSubBlocks starts on a
    // length byte.
    r_.Skip(static_cast<size_t>(block_left_));
    r_.SkipSubBlocks();
    ended_ = true;
  }

 private:
  TGifReader& r_;
  uint32_t acc_ = 0;
  int count_ = 0;
  int block_left_ = 0;
  bool ended_ = false;
};

// Where decoded pixels go: rows in file order mapped to picture rows.
class TRowWriter {
 public:
  TRowWriter(std::vector<uint8_t>& pixels, int width, int height, bool interlaced)
      : pixels_(pixels), width_(width), height_(height), interlaced_(interlaced) {}
  // Done after the last row; Put then ignores extra pixels, so data longer than the frame cannot
  // write past the buffer.
  bool Done() const { return row_ >= height_; }
  void Put(uint8_t v) {
    if (Done()) return;
    pixels_[static_cast<size_t>(row_) * width_ + x_] = v;
    if (++x_ < width_) return;
    x_ = 0;
    NextRow();
  }

 private:
  // For interlaced frames each pass steps from its start row by its step. When a pass runs off the
  // bottom, the next pass's start row is taken, repeating while that row also lies past the
  // bottom. Example, height 3: row 0, then pass 2 gives row 2, then pass 3 gives row 1. After the
  // fourth pass row_ stays at or past height_, which is Done.
  void NextRow() {
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    if (!interlaced_) {
      ++row_;
      return;
    }
    row_ += step[pass_];
    while (row_ >= height_ && pass_ < 3) row_ = start[++pass_];
  }
  std::vector<uint8_t>& pixels_;
  int width_, height_;
  bool interlaced_;
  int row_ = 0, x_ = 0, pass_ = 0;
};

// Disposal codes 0, 1 and 3 are kept; 2 and every other code (4 to 7) become 2, so 5 gives 2.
uint8_t MapDisposal(int d) { return d == 0 || d == 1 || d == 3 ? static_cast<uint8_t>(d) : 2; }

// The bitmap and mask of a frame from its colour indices.
void BuildPicture(TGIFFrame& f, const std::vector<uint8_t>& pixels) {
  // When a global palette exists, each of the 256 table colours is snapped to its nearest palette
  // entry once, so the per-pixel loop only indexes colors.
  const TPaletteEntries* palette = GlobalPalette();
  QRgb colors[256];
  for (int i = 0; i < 256; ++i) {
    TColor c = RGB(f.ColorTable[3 * i], f.ColorTable[3 * i + 1], f.ColorTable[3 * i + 2]);
    if (palette) c = (*palette)[GetNearestPaletteIndex(*palette, c)];
    colors[i] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  QImage img(f.Width, f.Height, QImage::Format_RGB32);
  // If the QImage cannot be allocated, Bitmap and MaskBitmap are left as they were.
  if (img.isNull()) return;
  if (f.Transparent) f.MaskBitmap = TMask(f.Width, f.Height);
  for (int y = 0; y < f.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uint8_t* src = pixels.data() + static_cast<size_t>(y) * f.Width;
    for (int x = 0; x < f.Width; ++x) {
      // Transparent indices are painted black and set in the mask; every other index takes its
      // mapped colour.
      if (f.Transparent && src[x] == f.TransparentIndex) {
        line[x] = qRgb(0, 0, 0);
        f.MaskBitmap.SetTransparent(x, y, true);
      } else {
        line[x] = colors[src[x]];
      }
    }
  }
  f.Bitmap = TBitmap(img);
}

}  // namespace

TGifLimits GifLimits() { return g_limits; }
void SetGifLimits(const TGifLimits& limits) { g_limits = limits; }

int TGifReader::Word() {
  // A short read moves to the end, so every later read also fails instead of a lone byte being
  // read.
  if (!Has(2)) {
    pos_ = size_;
    return -1;
  }
  int v = data_[pos_] | (data_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

void TGifReader::Read(uint8_t* out, size_t n) {
  // Copies what is left and zero-fills the rest: 768 asked with 100 left gives 100 bytes and 668
  // zeros, with the position at the end.
  size_t have = std::min(n, size_ - pos_);
  if (have) std::memcpy(out, data_ + pos_, have);
  std::memset(out + have, 0, n - have);
  pos_ += have;
}

void TGifReader::SkipSubBlocks() {
  while (true) {
    int len = Byte();
    // Zero is the terminator and -1 the end of the data; either one stops the loop.
    if (len <= 0) return;
    Skip(static_cast<size_t>(len));
  }
}

bool TGIFFrame::Read(TGifReader& r, const TGIFColorTable& global, const TGIFControl& gce, bool decode) {
  // Needs the 0x2C separator plus nine descriptor bytes: four 16-bit values and the packed byte.
  if (r.Byte() != 0x2C || !r.Has(9)) return false;
  Left = r.Word();
  Top = r.Word();
  Width = r.Word();
  Height = r.Word();
  int packed = r.Byte();
  HasLocalTable = packed & 0x80;
  Interlaced = packed & 0x40;
  LocalColorBits = HasLocalTable ? (packed & 7) + 1 : 0;
  if (HasLocalTable) {
    // 3 << bits is 3 * 2^bits bytes, at most 768 for 8 bits, which is the size of ColorTable.
    // Zeroing first leaves the unused entries of a smaller table black.
    size_t bytes = 3u << LocalColorBits;
    ColorTable.fill(0);
    r.Read(ColorTable.data(), bytes);
  } else {
    // Without a local table the global one is copied, so the transparent colour and BuildPicture
    // read the same array.
    ColorTable = global;
  }
  if (gce.Present) {
    Disposal = MapDisposal((gce.Packed >> 2) & 7);
    // GIF delays are in hundredths of a second; times ten gives milliseconds, so 7 gives 70.
    Delay = gce.DelayHundredths * 10;
    Transparent = gce.Packed & 1;
    TransparentIndex = gce.TransparentIndex;
  }
  if (Transparent) {
    // The index is a byte, so 3 * index + 2 is at most 767, inside the 768-byte table.
    for (int k = 0; k < 3; ++k) TransparentColor[k] = ColorTable[3 * TransparentIndex + k];
  }
  if (!decode) {
    r.Byte();  // LZW minimum code size
    r.SkipSubBlocks();
    while (r.Peek() == 0) r.Byte();
    return true;
  }
  std::vector<uint8_t> pixels;
  if (Width > 0 && Height > 0) {
    // Pixels the data never reaches show through (transparent frames) or
    // take colour 0.
    pixels.assign(static_cast<size_t>(Width) * Height, Transparent ? TransparentIndex : 0);
  }
  Decode(r, pixels);
  // A frame with zero width or height decodes nothing and keeps an empty Bitmap.
  if (!pixels.empty()) BuildPicture(*this, pixels);
  return true;
}

void TGIFFrame::Decode(TGifReader& r, std::vector<uint8_t>& pixels) {
  int min_size = r.Byte();
  if (min_size < 0) return;
  TLzwBits bits(r);
  // Minimum code sizes outside 1 to 11, or an empty buffer, make the whole data be skipped unread.
  if (min_size < 1 || min_size > 11 || pixels.empty()) {
    bits.SkipRest();
    return;
  }
  TRowWriter out(pixels, Width, Height, Interlaced);
  // For min_size 8: clear is 256, end is 257, the first free entry is 258, and codes are 9 bits
  // wide until next reaches 512.
  const int clear = 1 << min_size, end = clear + 1;
  std::vector<uint16_t> prefix(kTableSize, 0);
  // stack holds one string in reverse order. The chain walk stops at kTableSize entries, and the
  // one extra slot takes the first character.
  std::vector<uint8_t> suffix(kTableSize, 0), stack(kTableSize + 1);
  for (int i = 0; i < clear && i < kTableSize; ++i) suffix[i] = static_cast<uint8_t>(i);
  int width = min_size + 1, limit = 2 * clear, next = clear + 2;
  int prev = -1;
  uint8_t first = 0;
  while (!out.Done()) {
    int code = bits.Next(width);
    if (code < 0 || code == end) break;
    if (code == clear) {
      width = min_size + 1;
      limit = 2 * clear;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (prev < 0) {  // the first code after a clear is a pixel
      first = static_cast<uint8_t>(code);
      out.Put(first);
      prev = code;
      continue;
    }
    int in = code;
    int sp = 0;
    // A code not yet in the table is the previous string plus that string's own first character.
    // Its first character is pushed, and the walk then starts from prev.
    if (code >= next) {
      stack[sp++] = first;
      code = prev;
    }
    while (code >= clear && sp < kTableSize) {
      stack[sp++] = suffix[code];
      code = prefix[code];
    }
    // After a full walk, code is a literal, which is the string's first character; it is also the
    // character appended to the new table entry.
    first = code < clear ? static_cast<uint8_t>(code) : suffix[code];
    stack[sp++] = first;
    while (sp > 0) out.Put(stack[--sp]);
    // The new entry is prev's string plus the current string's first character. At 4096 entries
    // the table is full, and codes stay 12 bits until a clear.
    if (next < kTableSize) {
      prefix[next] = static_cast<uint16_t>(prev);
      suffix[next] = first;
      ++next;
      // The width grows when next reaches the power of two. It is capped at 12 bits because limit
      // stops at 4096.
      if (next >= limit && limit < kTableSize) {
        limit *= 2;
        ++width;
      }
    }
    prev = in;
  }
  // However decoding stopped, the rest of the sub-blocks is skipped so the reader ends after this
  // image's data.
  bits.SkipRest();
}

bool ParseGif(const uint8_t* data, size_t size, bool header_only, TGifParse& out) {
  out = TGifParse();
  // 13 bytes hold the six-byte signature and the seven-byte screen descriptor.
  if (!data || size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
  TGifReader r(data, size);
  r.Skip(6);
  out.ScreenWidth = r.Word();
  out.ScreenHeight = r.Word();
  int packed = r.Byte();
  r.Byte();  // background index
  r.Byte();  // aspect
  // The product is taken in 64 bits because two 16-bit sizes, such as 65535 × 65535, overflow int.
  if (static_cast<int64_t>(out.ScreenWidth) * out.ScreenHeight > g_limits.MaxCanvasPixels) return false;
  if (packed & 0x80) {
    out.ColorBits = (packed & 7) + 1;
    // Up to 768 bytes; a truncated table is zero-filled by Read.
    r.Read(out.GlobalColorTable.data(), 3u << out.ColorBits);
  }
  int canvas_w = out.ScreenWidth, canvas_h = out.ScreenHeight;
  int64_t frame_pixels = 0;
  TGIFControl gce;
  std::string comment;
  bool going = true;
  while (going) {
    int block = r.Peek();
    // Image separators are left for TGIFFrame::Read, which checks and consumes the 0x2C itself;
    // every other block byte is consumed here.
    if (block != 0x2C) r.Byte();
    if (block == 0x21) {
      int label = r.Byte();
      if (label == 0x01) {
        r.SkipSubBlocks();
      } else if (label == 0xF9) {
        // A shorter control block leaves the missing fields zero, and a longer one has its extra
        // bytes skipped.
        int len = r.Byte();
        uint8_t body[4] = {};
        if (len > 0) {
          size_t take = std::min(len, 4);
          r.Read(body, take);
          r.Skip(static_cast<size_t>(len) - take);
        }
        gce.Present = true;
        gce.Packed = body[0];
        gce.DelayHundredths = body[1] | (body[2] << 8);
        gce.TransparentIndex = body[3];
        // Consumes the terminator and any further sub-blocks.
        r.SkipSubBlocks();
      } else if (label == 0xFE) {
        // Comment sub-blocks are appended until the terminator. A block longer than what remains
        // ends the text without being added.
        while (true) {
          int len = r.Byte();
          if (len <= 0) break;
          size_t take = r.Has(static_cast<size_t>(len)) ? static_cast<size_t>(len) : 0;
          std::string part(take, '\0');
          r.Read(reinterpret_cast<uint8_t*>(part.data()), take);
          if (!take) break;
          comment += part;
        }
      } else if (label == 0xFF) {
        int len = r.Byte();
        uint8_t id[11] = {};
        if (len > 0) {
          size_t take = std::min(len, 11);
          r.Read(id, take);
          r.Skip(static_cast<size_t>(len) - take);
        }
        // Only an 11-byte identifier matching NETSCAPE2.0 is read further.
        if (len == 11 && std::memcmp(id, "NETSCAPE2.0", 11) == 0) {
          int sub = r.Byte();
          if (sub >= 3) {
            uint8_t loop[3] = {};
            r.Read(loop, 3);
            r.Skip(static_cast<size_t>(sub - 3));
            // The sub-block's first byte is its id, and the next two are the loop count,
            // little-endian: bytes 01 05 00 give 5.
            out.LoopCount = loop[1] | (loop[2] << 8);
          } else if (sub > 0) {
            r.Skip(static_cast<size_t>(sub));
          }
          // A sub value of 0 was already the terminator, so only then is nothing more skipped.
          if (sub != 0) r.SkipSubBlocks();
        } else {
          r.SkipSubBlocks();
        }
      } else {
        going = false;
      }
    } else if (block == 0x2C) {
      // Once MaxGifFrames frames are read, the parse ends with those frames.
      if (static_cast<int>(out.Frames.size()) >= MaxGifFrames) break;
      // The descriptor's size decides, before anything is allocated,
      // whether the frame stays within the limits.
      TGifReader look = r;
      // look is a copy, so reading the descriptor ahead leaves r on the separator for Read.
      look.Skip(1);
      if (!look.Has(8)) break;
      int left = look.Word(), top = look.Word(), w = look.Word(), h = look.Word();
      // The canvas widens to cover every frame: a 100 x 100 screen and a frame at left 90 with
      // width 20 give width 110.
      int new_w = std::max(canvas_w, left + w), new_h = std::max(canvas_h, top + h);
      if (static_cast<int64_t>(new_w) * new_h > g_limits.MaxCanvasPixels) break;
      // Only decoded frames count toward the total; header-only parses allocate no pixels.
      if (!header_only && frame_pixels + static_cast<int64_t>(w) * h > g_limits.MaxFramePixels) break;
      auto frame = std::make_shared<TGIFFrame>();
      if (!frame->Read(r, out.GlobalColorTable, gce, !header_only)) break;
      canvas_w = new_w;
      canvas_h = new_h;
      frame_pixels += static_cast<int64_t>(w) * h;
      out.ColorBits = std::max(out.ColorBits, frame->LocalColorBits);
      out.HasTransparency |= frame->Transparent;
      // The comment and control block seen since the last image go to this frame and are reset for
      // the next one.
      frame->Comment = std::move(comment);
      comment.clear();
      gce = TGIFControl();
      out.Frames.push_back(std::move(frame));
    } else {
      going = false;  // the trailer, the end of the data or an unknown byte
    }
  }
  // Width and Height are the canvas after every accepted frame, not just the screen size.
  out.Width = canvas_w;
  out.Height = canvas_h;
  return true;
}
