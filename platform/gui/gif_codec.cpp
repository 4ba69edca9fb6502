/*
 * Decodes the first image of a GIF into an RGB32 image the size of the logical screen, plus a
 * transparency mask. DecodeGifFirstFrame reads the header and global colour table through Reader,
 * walks the extension blocks up to the first image descriptor and keeps only the transparent index
 * of a graphic control extension. DecodeLzw then unpacks that image's indices, which are painted
 * at the image's offset with interlaced rows put back in order. Reader never reads past the end: a
 * short read returns -1 or moves to the end, so truncated data ends the decoding and leaves the
 * remaining pixels at index 0.
 */
#include "platform/gui/gif_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The limit on screen area and on image area, checked before any pixel buffer is made.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool Has(size_t k) const { return pos_ + k <= n_; }
  int Byte() { return pos_ < n_ ? d_[pos_++] : -1; }
  int Word() {
    // A word cut short moves the cursor to the end, so every later read fails too.
    if (!Has(2)) { pos_ = n_; return -1; }
    int v = d_[pos_] | (d_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  const uint8_t* Here() const { return d_ + pos_; }
  void Skip(size_t k) { pos_ = Has(k) ? pos_ + k : n_; }
  // Skips sub-blocks up to the 0 terminator.
  void SkipSubBlocks() {
    while (true) {
      int len = Byte();
      // 0 is the terminator and -1 the end of the data; both stop.
      if (len <= 0) return;
      Skip(static_cast<size_t>(len));
    }
  }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t pos_ = 0;
};

// Reads up to entries RGB triples, then pads with black to 256, so any byte index is in range; a
// size field of 1 gives 2 << 1 = 4 entries.
std::vector<QRgb> ReadTable(Reader& r, int entries) {
  std::vector<QRgb> t;
  for (int i = 0; i < entries && r.Has(3); ++i) {
    const uint8_t* p = r.Here();
    t.push_back(qRgb(p[0], p[1], p[2]));
    r.Skip(3);
  }
  t.resize(256, qRgb(0, 0, 0));
  return t;
}

// Decodes LZW data from sub-blocks into indices (at most count of them):
// once the frame's pixels are there, the codes after them are skipped, not
// decoded.
void DecodeLzw(Reader& r, int min_size, std::vector<uint8_t>& out, size_t count) {
  // Pixels that no code reaches stay at index 0.
  out.assign(count, 0);
  if (min_size < 2 || min_size > 11) { r.SkipSubBlocks(); return; }
  // With min_size 2: clear is 4, end is 5, the first new entry is 6, and codes start 3 bits wide.
  const int clear = 1 << min_size, end = clear + 1;
  std::vector<uint16_t> prefix(4096);
  std::vector<uint8_t> suffix(4096), stack(4097);
  int code_size = min_size + 1, next = end + 1, prev = -1;
  uint8_t first = 0;
  uint32_t bits = 0;
  int nbits = 0;
  size_t written = 0;
  for (int i = 0; i < clear; ++i) { prefix[i] = 0; suffix[i] = static_cast<uint8_t>(i); }
  bool done = false;
  while (!done && written < count) {
    int len = r.Byte();
    if (len <= 0) return;  // the terminator (or the end of the data)
    const uint8_t* block = r.Here();
    // A block cut short by the end of the data stops the decoding with what has been written.
    int have = r.Has(static_cast<size_t>(len)) ? len : 0;
    r.Skip(static_cast<size_t>(len));
    if (have == 0) return;
    for (int k = 0; k < have && !done && written < count; ++k) {
      int b = block[k];
      bits |= static_cast<uint32_t>(b) << nbits;
      nbits += 8;
      while (nbits >= code_size && !done) {
        int code = static_cast<int>(bits & ((1u << code_size) - 1));
        bits >>= code_size;
        nbits -= code_size;
        if (code == clear) {
          code_size = min_size + 1;
          next = end + 1;
          prev = -1;
          continue;
        }
        if (code == end) { done = true; break; }
        int sp = 0, c = code;
        // The first code after a clear is output as it is and adds no entry.
        if (prev < 0) {
          if (code >= clear) { done = true; break; }  // first code must be a literal
          first = static_cast<uint8_t>(code);
          if (written < count) out[written++] = first;
          prev = code;
          continue;
        }
        // A code beyond the next free entry, or equal to it once the table is full, cannot be
        // decoded and ends the image.
        if (code > next || (code == next && next >= 4096)) { done = true; break; }
        // The code being defined right now: the string of prev followed by its own first byte.
        if (code == next) {
          stack[sp++] = first;
          c = prev;
        }
        while (c >= clear) {
          stack[sp++] = suffix[c];
          c = prefix[c];
        }
        first = static_cast<uint8_t>(c);
        stack[sp++] = first;
        while (sp > 0 && written < count) out[written++] = stack[--sp];
        // The new entry is prev's string plus the first byte of this one; with 4096 entries the
        // table stays as it is until a clear.
        if (next < 4096) {
          prefix[next] = static_cast<uint16_t>(prev);
          suffix[next] = first;
          ++next;
          // With min_size 2, codes grow from 3 to 4 bits when next reaches 8, and never beyond 12
          // bits.
          if (next == (1 << code_size) && code_size < 12) ++code_size;
        }
        prev = code;
      }
    }
  }
  // Whether stopped by the end code, a full frame or a bad code, the rest of the image data is
  // skipped.
  r.SkipSubBlocks();
}

}  // namespace

bool DecodeGifFirstFrame(const uint8_t* data, size_t size, GifFrame& out) {
  // 13 bytes hold the 6-byte signature and the 7-byte screen descriptor.
  if (!data || size < 13 || std::memcmp(data, "GIF8", 4) != 0) return false;
  Reader r(data, size);
  r.Skip(6);
  // The screen width and height, the flag byte and the background index; the byte after them is
  // skipped.
  int sw = r.Word(), sh = r.Word(), packed = r.Byte(), bg = r.Byte();
  r.Byte();
  if (sw <= 0 || sh <= 0 || packed < 0) return false;
  std::vector<QRgb> global(256, qRgb(0, 0, 0));
  bool has_global = packed & 0x80;
  if (has_global) global = ReadTable(r, 2 << (packed & 7));
  int transparent = -1;
  while (true) {
    int block = r.Byte();
    // A trailer, or the end of the data, before any image means there is no frame.
    if (block < 0 || block == 0x3B) return false;
    if (block == 0x21) {
      int label = r.Byte();
      if (label == 0xF9) {
        int len = r.Byte();
        if (len >= 4 && r.Has(static_cast<size_t>(len))) {
          const uint8_t* p = r.Here();
          // Bit 0 of the flag byte marks the fourth byte as the transparent index; a later
          // extension overrides an earlier one.
          transparent = (p[0] & 1) ? p[3] : -1;
        }
        if (len > 0) r.Skip(static_cast<size_t>(len));
      }
      r.SkipSubBlocks();
      continue;
    }
    if (block != 0x2C) return false;
    int left = r.Word(), top = r.Word(), w = r.Word(), h = r.Word(), ipacked = r.Byte();
    if (ipacked < 0 || w <= 0 || h <= 0) return false;
    if (static_cast<int64_t>(sw) * sh > kMaxPixels || static_cast<int64_t>(w) * h > kMaxPixels) return false;
    std::vector<QRgb> table = global;
    if (ipacked & 0x80) table = ReadTable(r, 2 << (ipacked & 7));
    int min_size = r.Byte();
    if (min_size < 0) return false;
    std::vector<uint8_t> idx;
    DecodeLzw(r, min_size, idx, static_cast<size_t>(w) * h);

    QImage img(sw, sh, QImage::Format_RGB32);
    if (img.isNull()) return false;
    TMask mask(sw, sh);
    // The screen outside the image takes the background entry, or the transparent colour when
    // there is one.
    QRgb background = table[bg & 0xFF];
    if (transparent >= 0) background = table[transparent];
    img.fill(background);
    // With transparency, an image smaller than the screen starts with the whole mask transparent,
    // so the uncovered border shows through.
    bool uncovered = left > 0 || top > 0 || left + w < sw || top + h < sh;
    if (transparent >= 0 && uncovered)
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) mask.SetTransparent(x, y, true);
    // Row order of interlaced images: four passes.
    std::vector<int> rows;
    if (ipacked & 0x40) {
      // Interlaced rows come in four passes: with h = 5 the decoded rows land on 0, 4, 2, 1, 3.
      for (int y = 0; y < h; y += 8) rows.push_back(y);
      for (int y = 4; y < h; y += 8) rows.push_back(y);
      for (int y = 2; y < h; y += 4) rows.push_back(y);
      for (int y = 1; y < h; y += 2) rows.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) rows.push_back(y);
    }
    for (int i = 0; i < h; ++i) {
      int y = top + rows[i];
      // Rows and columns that fall outside the screen are dropped.
      if (y < 0 || y >= sh) continue;
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        int sx = left + x;
        if (sx >= sw) break;
        int v = idx[static_cast<size_t>(i) * w + x];
        line[sx] = table[v];
        // Transparent exactly where the index is the transparent one; with none set (-1), no index
        // matches.
        mask.SetTransparent(sx, y, v == transparent);
      }
    }
    out.image = img;
    out.mask = mask;
    out.transparent = transparent >= 0;
    out.transparent_index = transparent;
    out.transparent_color = transparent >= 0 ? table[transparent] : 0;
    return true;
  }
}
