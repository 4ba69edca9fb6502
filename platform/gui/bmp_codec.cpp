/*
 * Turns BMP file images into RGB32 QImages and pictures into 24-bit BMPs. DecodeBmp reads the file
 * and information headers into a Header, refuses sizes, depths and compressions it does not
 * handle, sets colour masks or builds the colour table, then either expands run-length data into a
 * buffer of table indices through DecodeRle or unpacks each padded row directly. Each read is
 * checked against the block, and stored rows are placed top-down or bottom-up as the height's sign
 * says.
 */
#include "platform/gui/bmp_codec.h"

#include <algorithm>
#include <vector>

namespace {

// Pictures larger than this many pixels are refused rather than allocated.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

// Little-endian reads; callers keep the 2 or 4 bytes inside the block.
uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Counts the zero bits below the mask's lowest set bit; 0x03E0 gives 5, and a zero mask gives 0.
int MaskShift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) { mask >>= 1; ++s; }
  return s;
}

// Length of the lowest run of ones after the shift; 0x03E0 gives 5 bits, 0xFF0000 gives 8.
int MaskBits(uint32_t mask) {
  mask >>= MaskShift(mask);
  int n = 0;
  while (mask & 1) { mask >>= 1; ++n; }
  return n;
}

// Scales a field to 0..255: fields of 8 bits or more keep their top 8 bits, narrower ones are
// rounded to the full range; a 5-bit 31 gives (31*255+15)/31 = 255, and 16 gives (4080+15)/31 =
// 132.
int Channel(uint32_t px, uint32_t mask) {
  if (!mask) return 0;
  int bits = MaskBits(mask);
  uint32_t v = (px & mask) >> MaskShift(mask);
  if (bits >= 8) return static_cast<int>(v >> (bits - 8));
  return static_cast<int>((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

struct Header {
  int width = 0, height = 0, bits = 0;
  uint32_t compression = 0, colors_used = 0;
  bool top_down = false, core = false;
  uint32_t masks[3] = {0, 0, 0};
};

// Fills idx with table indices by stored row; pixels past the width or height are counted but
// dropped by put. Truncated or damaged data just ends the decoding, keeping what was drawn, with
// the rest left at index 0.
bool DecodeRle(const uint8_t* p, size_t n, const Header& h, std::vector<uint8_t>& idx) {
  int x = 0, y = 0;  // y counts stored rows (bottom-up)
  size_t i = 0;
  auto put = [&](int v) {
    if (x < h.width && y < h.height) idx[static_cast<size_t>(y) * h.width + x] = static_cast<uint8_t>(v);
    ++x;
  };
  // Each code is a pair, so both bytes must be inside the block.
  while (i + 1 < n && y < h.height) {
    int count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      // A run past the row's end draws nothing: it is not walked.
      if (x >= h.width) continue;
      for (int k = 0; k < count; ++k) {
        if (h.compression == 1) put(value);
        else put(k % 2 == 0 ? value >> 4 : value & 15);
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 1 >= n) return true;
      // The delta keeps x within the row but leaves y unclamped; the loop condition then ends the
      // decoding once y passes the height.
      x = std::min(x + p[i], h.width);
      y += p[i + 1];
      i += 2;
    } else {
      // 8-bit literals take a byte each, 4-bit ones half a byte; e.g. 5 four-bit values take 3
      // bytes, and the padding to a word then moves i ahead by 4.
      size_t bytes = h.compression == 1 ? value : (value + 1) / 2;
      if (i + bytes > n) return true;
      for (int k = 0; k < value; ++k) {
        if (h.compression == 1) put(p[i + k]);
        else put(k % 2 == 0 ? p[i + k / 2] >> 4 : p[i + k / 2] & 15);
      }
      i += (bytes + 1) & ~size_t{1};
    }
  }
  return true;
}

}  // namespace

QImage DecodeBmp(const uint8_t* data, size_t size) {
  // 26 bytes hold the file header and the smallest (core) information header.
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return {};
  uint32_t offset = U32(data + 10);
  uint32_t hsize = U32(data + 14);
  // The sum is made in 64 bits so a huge header size cannot wrap past the check.
  if (hsize < 12 || 14 + static_cast<uint64_t>(hsize) > size) return {};
  Header h;
  const uint8_t* ih = data + 14;
  if (hsize == 12) {
    h.core = true;
    h.width = static_cast<int>(U16(ih + 4));
    h.height = static_cast<int>(U16(ih + 6));
    h.bits = static_cast<int>(U16(ih + 10));
  } else {
    if (hsize < 40) return {};
    h.width = static_cast<int32_t>(U32(ih + 4));
    int32_t height = static_cast<int32_t>(U32(ih + 8));
    // INT32_MIN has no positive counterpart, so negating it would overflow.
    if (height == INT32_MIN) return {};
    h.top_down = height < 0;
    h.height = height < 0 ? -height : height;
    h.bits = static_cast<int>(U16(ih + 14));
    h.compression = U32(ih + 16);
    h.colors_used = U32(ih + 32);
  }
  // The product is taken in 64 bits, so a width and height that each fit an int still cannot
  // overflow before the kMaxPixels check.
  if (h.width <= 0 || h.height <= 0 || static_cast<int64_t>(h.width) * h.height > kMaxPixels) return {};
  bool indexed = h.bits == 1 || h.bits == 4 || h.bits == 8;
  if (!indexed && h.bits != 16 && h.bits != 24 && h.bits != 32) return {};
  if (h.compression == 1 && h.bits != 8) return {};
  if (h.compression == 2 && h.bits != 4) return {};
  if (h.compression == 3 && h.bits != 16 && h.bits != 32) return {};
  if (h.compression > 3) return {};
  size_t after_header = 14 + hsize;
  if (h.compression == 3) {
    // With the 40-byte header the three masks follow it, so the colour table would start 12 bytes
    // later; longer headers hold them at offset 40 inside. Any other size leaves them zero, and
    // zero masks give channel 0.
    if (hsize == 40) {
      if (after_header + 12 > size) return {};
      for (int k = 0; k < 3; ++k) h.masks[k] = U32(data + after_header + 4 * k);
      after_header += 12;
    } else if (hsize >= 52) {
      for (int k = 0; k < 3; ++k) h.masks[k] = U32(ih + 40 + 4 * k);
    }
  } else if (h.bits == 16) {
    h.masks[0] = 0x7C00; h.masks[1] = 0x03E0; h.masks[2] = 0x001F;
  } else if (h.bits == 32) {
    h.masks[0] = 0xFF0000; h.masks[1] = 0xFF00; h.masks[2] = 0xFF;
  }

  std::vector<QRgb> table;
  if (indexed) {
    // Colours used of 0 means 2^bits; at most 256 are read, entries past the block end are
    // dropped, and the resize then pads with black (or trims) to exactly 2^bits, so any index the
    // pixels hold lands inside the table.
    uint32_t entries = h.colors_used ? h.colors_used : (1u << h.bits);
    if (entries > 256) entries = 256;
    size_t esize = h.core ? 3 : 4;
    for (uint32_t k = 0; k < entries; ++k) {
      size_t at = after_header + k * esize;
      if (at + 3 > size) break;
      table.push_back(qRgb(data[at + 2], data[at + 1], data[at]));
    }
    table.resize(size_t{1} << h.bits, qRgb(0, 0, 0));
  }
  if (offset >= size) return {};
  const uint8_t* pixels = data + offset;
  size_t avail = size - offset;

  QImage img(h.width, h.height, QImage::Format_RGB32);
  if (img.isNull()) return {};
  // Bottom-up files store the last picture row first; e.g. height 4, stored row 0 goes to row 3.
  auto row_of = [&](int stored) { return h.top_down ? stored : h.height - 1 - stored; };

  if (h.compression == 1 || h.compression == 2) {
    std::vector<uint8_t> idx(static_cast<size_t>(h.width) * h.height, 0);
    DecodeRle(pixels, avail, h, idx);
    for (int y = 0; y < h.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(row_of(y)));
      for (int x = 0; x < h.width; ++x) line[x] = table[idx[static_cast<size_t>(y) * h.width + x]];
    }
    return img;
  }

  // Rows are padded to whole 32-bit words; e.g. 24 bits at width 3 is 72 bits, (72+31)/32 = 3
  // words, 12 bytes.
  size_t stride = ((static_cast<size_t>(h.bits) * h.width + 31) / 32) * 4;
  // Rows a short file lacks stay black.
  img.fill(Qt::black);
  for (int y = 0; y < h.height; ++y) {
    size_t at = static_cast<size_t>(y) * stride;
    if (at + stride > avail) break;  // a short file keeps the rows it has
    const uint8_t* src = pixels + at;
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(row_of(y)));
    for (int x = 0; x < h.width; ++x) {
      switch (h.bits) {
        // The leftmost pixel is the byte's highest bit.
        case 1: line[x] = table[(src[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: line[x] = table[x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 15]; break;
        case 8: line[x] = table[src[x]]; break;
        case 24: line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
        case 16: {
          uint32_t px = U16(src + 2 * x);
          line[x] = qRgb(Channel(px, h.masks[0]), Channel(px, h.masks[1]), Channel(px, h.masks[2]));
          break;
        }
        // Only 32 bits can reach here, as the depth checks above leave no other value.
        default: {
          uint32_t px = U32(src + 4 * x);
          line[x] = qRgb(Channel(px, h.masks[0]), Channel(px, h.masks[1]), Channel(px, h.masks[2]));
          break;
        }
      }
    }
  }
  return img;
}

std::string EncodeBmp(const QImage& source) {
  QImage img = source.convertToFormat(QImage::Format_RGB32);
  int w = img.width(), h = img.height();
  size_t stride = ((24 * static_cast<size_t>(w) + 31) / 32) * 4;
  size_t image_size = stride * h;
  // The zero fill also supplies the reserved words, the zero compression and the row padding.
  std::string out(54 + image_size, '\0');
  auto put16 = [&](size_t at, uint32_t v) { out[at] = static_cast<char>(v); out[at + 1] = static_cast<char>(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height marks bottom-up rows, so the loop writes the picture's last row first.
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<uint32_t>(image_size));
  put32(38, 3780);  // 96 dpi in pixels per metre
  put32(42, 3780);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(h - 1 - y));
    size_t at = 54 + y * stride;
    for (int x = 0; x < w; ++x) {
      out[at + 3 * x] = static_cast<char>(qBlue(line[x]));
      out[at + 3 * x + 1] = static_cast<char>(qGreen(line[x]));
      out[at + 3 * x + 2] = static_cast<char>(qRed(line[x]));
    }
  }
  return out;
}
