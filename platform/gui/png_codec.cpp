/*
 * Decodes a PNG into a QImage. DecodePng walks the chunks, keeping the header, palette,
 * transparency and the joined IDAT data. It then checks the zlib wrapper and inflates exactly the
 * bytes the header declares. Each row of each pass (seven Adam7 passes when interlaced, one
 * otherwise) is unfiltered in place against the row before it in the same pass, then handed to
 * TPixelWriter. TPixelWriter scales the samples to 8 bits and stores them at the pass's pixel
 * positions. Palette pictures stay indexed, with their alpha in the colour table; greyscale and
 * RGB pictures use tRNS as a colour key.
 */
#include "platform/gui/png_codec.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/documents/inflate.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  // PNG stores its integers big-endian.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct THeader {
  uint32_t width = 0, height = 0;
  int depth = 0, color_type = 0;
  bool interlaced = false;
  int Channels() const {
    // Indexed by colour type; types 1 and 5 map to 0 channels, and colour types that ValidHeader
    // refuses never reach this table.
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    return kChannels[color_type];
  }
  int BitsPerPixel() const { return Channels() * depth; }
  // The bytes of one filtered row of a picture width pixels wide, its
  // filter byte included.
  size_t RowBytes(uint32_t w) const { return 1 + (static_cast<size_t>(w) * BitsPerPixel() + 7) / 8; }
};

bool ValidHeader(const THeader& h) {
  // Both sides must fit an int, because QImage takes int sizes.
  if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu) return false;
  switch (h.color_type) {
    case 0: return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
    case 3: return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
    case 2:
    case 4:
    case 6: return h.depth == 8 || h.depth == 16;
    default: return false;
  }
}

// The seven passes of an interlaced picture (one pass of the whole picture
// otherwise): where its first pixel lies and the steps between pixels.
struct TPass {
  uint32_t x0, y0, dx, dy;
};
constexpr TPass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr TPass kWhole = {0, 0, 1, 1};

uint32_t PassSize(uint32_t full, uint32_t start, uint32_t step) { return full > start ? (full - start + step - 1) / step : 0; }

// The bytes of image data the header declares: every row of every pass
// with its filter byte.
uint64_t DeclaredBytes(const THeader& h) {
  uint64_t total = 0;
  for (int p = 0; p < (h.interlaced ? 7 : 1); ++p) {
    const TPass& pass = h.interlaced ? kAdam7[p] : kWhole;
    const uint32_t w = PassSize(h.width, pass.x0, pass.dx), rows = PassSize(h.height, pass.y0, pass.dy);
    // A pass with no columns, such as pass 2 of a picture 4 pixels wide, has no rows and no filter
    // bytes in the data.
    if (w > 0) total += static_cast<uint64_t>(h.RowBytes(w)) * rows;
  }
  return total;
}

uint8_t Paeth(int a, int b, int c) {
  // The neighbour closest to a + b - c wins, with ties going to left, then up. For a = 10, b = 20,
  // c = 15: p = 15, pa = 5, pb = 5, pc = 0, so c is chosen.
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the filter of one row in place; false for an unknown filter.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes, size_t bpp) {
  // bpp is the byte distance back to the same sample of the pixel to the left; it is at least 1.
  switch (filter) {
    case 0: return true;
    case 1:
      for (size_t i = bpp; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      // The first row of a pass has no prior row, which counts as all zeros, so Up leaves that row
      // as it is.
      if (prior)
        for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, up = prior ? prior[i] : 0;
        // The average rounds down: left 3 and up 4 give 3.
        row[i] = static_cast<uint8_t>(row[i] + (left + up) / 2);
      }
      return true;
    case 4:
      for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, up = prior ? prior[i] : 0;
        const int corner = i >= bpp && prior ? prior[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + Paeth(left, up, corner));
      }
      return true;
    default: return false;
  }
}

// Turns unfiltered rows of one pass into pixels of the picture.
class TPixelWriter {
 public:
  TPixelWriter(const THeader& h, QImage& image, bool has_key, const std::array<uint16_t, 3>& key)
      : h_(h), image_(image), has_key_(has_key), key_(key) {}

  void Row(const uint8_t* row, uint32_t y, const TPass& pass, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t x = pass.x0 + i * pass.dx;
      if (h_.color_type == 3) {
        // In an Indexed8 line, x is the byte offset, and the byte holds the palette index.
        image_.scanLine(static_cast<int>(y))[x] = static_cast<uint8_t>(Sample(row, i, 0));
        continue;
      }
      // RGB32 is chosen only for colour types 0 and 2 without a key, and for those Color always
      // gives alpha 255.
      reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = Color(row, i);
    }
  }

 private:
  // Sample c of pixel i, at the picture's depth.
  uint32_t Sample(const uint8_t* row, uint32_t i, int c) const {
    const int channels = h_.Channels();
    if (h_.depth == 16) {
      // 16-bit samples are two bytes, high byte first.
      const uint8_t* p = row + (static_cast<size_t>(i) * channels + c) * 2;
      return (uint32_t{p[0]} << 8) | p[1];
    }
    if (h_.depth == 8) return row[static_cast<size_t>(i) * channels + c];
    // Sub-byte samples are packed from the high bits down: at depth 2, pixel 5 is bit 10, that is
    // byte 1 with shift 8 - 2 - 2 = 4.
    const size_t bit = static_cast<size_t>(i) * h_.depth;
    const int shift = 8 - h_.depth - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << h_.depth) - 1);
  }
  // A sample as 8 bits.
  int Eight(uint32_t v) const {
    // Rounds to the nearest value: 65535 gives 255, and 32768 gives 128.
    if (h_.depth == 16) return static_cast<int>((v * 255 + 32767) / 65535);
    // Stretches low depths to full range: at depth 4, 15 gives 255 and 7 gives 119; 8-bit values
    // stay unchanged.
    return static_cast<int>(v * 255 / ((1u << h_.depth) - 1));
  }
  QRgb Color(const uint8_t* row, uint32_t i) const {
    switch (h_.color_type) {
      case 0: {
        const uint32_t g = Sample(row, i, 0);
        // The key is compared with the raw sample before scaling, so at 16 bits only an exact
        // 16-bit match is clear.
        return qRgba(Eight(g), Eight(g), Eight(g), has_key_ && g == key_[0] ? 0 : 255);
      }
      case 2: {
        const uint32_t r = Sample(row, i, 0), g = Sample(row, i, 1), b = Sample(row, i, 2);
        const bool clear = has_key_ && r == key_[0] && g == key_[1] && b == key_[2];
        return qRgba(Eight(r), Eight(g), Eight(b), clear ? 0 : 255);
      }
      case 4: {
        const int g = Eight(Sample(row, i, 0));
        return qRgba(g, g, g, Eight(Sample(row, i, 1)));
      }
      default:
        return qRgba(Eight(Sample(row, i, 0)), Eight(Sample(row, i, 1)), Eight(Sample(row, i, 2)),
                     Eight(Sample(row, i, 3)));
    }
  }

  const THeader& h_;
  QImage& image_;
  bool has_key_;
  std::array<uint16_t, 3> key_;
};

}  // namespace

QImage DecodePng(const uint8_t* data, size_t size, int64_t max_pixels) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The smallest file is the 8-byte signature, 12 bytes of chunk framing and the 13-byte IHDR
  // body.
  if (!data || size < 8 + 12 + 13 || std::memcmp(data, kSignature, 8) != 0) return {};
  THeader h;
  std::vector<QRgb> palette;
  std::vector<uint8_t> alphas;
  std::array<uint16_t, 3> key{};
  bool has_key = false, seen_header = false;
  std::string idat;
  // The chunks, each within the file, up to IEND (or the file's end).
  for (size_t at = 8; at + 12 <= size;) {
    const uint32_t length = Be32(data + at);
    const char* type = reinterpret_cast<const char*>(data + at + 4);
    // Written as size - at - 12 so the sum cannot wrap; a chunk that runs past the file refuses
    // the whole picture.
    if (length > size - at - 12) return {};
    const uint8_t* body = data + at + 8;
    at += 12 + static_cast<size_t>(length);
    if (!seen_header) {
      // The first chunk must be IHDR.
      if (std::memcmp(type, "IHDR", 4) != 0 || length < 13) return {};
      h.width = Be32(body);
      h.height = Be32(body + 4);
      h.depth = body[8];
      h.color_type = body[9];
      h.interlaced = body[12] == 1;
      // Compression (byte 10) and filter method (byte 11) must both be 0, and the interlace method
      // (byte 12) must be 0 or 1.
      if (!ValidHeader(h) || body[10] != 0 || body[11] != 0 || body[12] > 1) return {};
      // Checked before anything is inflated or allocated.
      if (static_cast<uint64_t>(h.width) * h.height > static_cast<uint64_t>(max_pixels)) return {};
      seen_header = true;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      palette.clear();
      // A trailing partial triplet and entries past 256 are ignored; a later PLTE replaces the
      // earlier one.
      for (uint32_t i = 0; i + 3 <= length && palette.size() < 256; i += 3)
        palette.push_back(qRgb(body[i], body[i + 1], body[i + 2]));
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      if (h.color_type == 3) {
        // One alpha per palette entry, in palette order; entries past the end of tRNS stay opaque.
        alphas.assign(body, body + std::min<uint32_t>(length, 256));
      } else if (h.color_type == 0 && length >= 2) {
        // The grey key is always 16 bits, whatever the depth, and is compared with raw samples.
        key[0] = static_cast<uint16_t>((body[0] << 8) | body[1]);
        has_key = true;
      } else if (h.color_type == 2 && length >= 6) {
        for (int c = 0; c < 3; ++c) key[c] = static_cast<uint16_t>((body[2 * c] << 8) | body[2 * c + 1]);
        has_key = true;
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The zlib stream may be split across several IDAT chunks, so they are joined in order.
      idat.append(reinterpret_cast<const char*>(body), length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      // Without IEND, the chunks are read to the end of the file.
      break;
    }
  }
  if (!seen_header || idat.size() < 2) return {};
  if (h.color_type == 3 && palette.empty()) return {};
  // The zlib wrapper: deflate, no preset dictionary.
  const auto cmf = static_cast<uint8_t>(idat[0]), flg = static_cast<uint8_t>(idat[1]);
  // Zlib header: method 8 is deflate, the two header bytes read as a 16-bit number must be a
  // multiple of 31, and the preset-dictionary bit must be clear.
  if ((cmf & 0x0F) != 8 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0) return {};
  const uint64_t declared = DeclaredBytes(h);
  if (declared > SIZE_MAX / 2) return {};
  std::string raw;
  raw.reserve(static_cast<size_t>(declared));
  // Inflated up to the rows the header declares, and not a byte further.
  Inflate(std::string_view(idat).substr(2), raw, static_cast<size_t>(declared));
  // What follows the rows, good or bad, is not looked at.
  if (raw.size() < declared) return {};
  // Frees the compressed data before the image is allocated.
  idat.clear();
  idat.shrink_to_fit();

  QImage image(static_cast<int>(h.width), static_cast<int>(h.height),
               h.color_type == 3                              ? QImage::Format_Indexed8
               : h.color_type == 4 || h.color_type == 6 || has_key ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
  if (image.isNull()) return {};
  if (h.color_type == 3) {
    // Indices past the palette show black.
    QList<QRgb> table(1 << h.depth, qRgb(0, 0, 0));
    for (size_t i = 0; i < palette.size() && i < static_cast<size_t>(table.size()); ++i)
      table[static_cast<qsizetype>(i)] = i < alphas.size() ? qRgba(qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), alphas[i]) : palette[i];
    image.setColorTable(table);
  }
  TPixelWriter writer(h, image, has_key, key);
  // Sub-byte pixels count as 1 byte (1-bit grey: 1 / 8 = 0, raised to 1); 16-bit RGB gives 6.
  const size_t bpp = std::max(1, h.BitsPerPixel() / 8);
  auto* bytes = reinterpret_cast<uint8_t*>(raw.data());
  size_t at = 0;
  for (int p = 0; p < (h.interlaced ? 7 : 1); ++p) {
    const TPass& pass = h.interlaced ? kAdam7[p] : kWhole;
    const uint32_t w = PassSize(h.width, pass.x0, pass.dx), rows = PassSize(h.height, pass.y0, pass.dy);
    if (w == 0) continue;
    // row_bytes counts the pixel bytes only, without the filter byte.
    const size_t row_bytes = h.RowBytes(w) - 1;
    // prior is reset for every pass, because each pass's first row has no row above it.
    const uint8_t* prior = nullptr;
    for (uint32_t r = 0; r < rows; ++r) {
      // Rows are unfiltered in place inside raw; raw holds at least the declared bytes, so every
      // row of every pass lies within it.
      uint8_t* row = bytes + at + 1;
      if (!Unfilter(bytes[at], row, prior, row_bytes, bpp)) return {};
      writer.Row(row, pass.y0 + r * pass.dy, pass, w);
      // The next row is unfiltered against this already unfiltered row, so the rows must be
      // processed in order.
      prior = row;
      at += row_bytes + 1;
    }
  }
  return image;
}
