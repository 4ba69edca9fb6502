// The PNG reader: what Qt's writer makes, and PNG files made by hand
// (interlaced, low bit depths, every filter), read as Qt's own reader
// reads them; image data is inflated only as far as the header's rows, so
// what follows them is never looked at; bad files are refused.
#include "platform/gui/png_codec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/gui/image_library.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qt_image_bytes.h"

namespace {

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

QImage ReadWithQt(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  return reader.read();
}

// Every pixel of a as of b (as non-premultiplied ARGB), each channel
// within tolerance.
void ExpectSamePixels(const QImage& a, const QImage& b, int tolerance = 0) {
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());
  ASSERT_EQ(a.size(), b.size());
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
      const bool same = std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
                        std::abs(qBlue(p) - qBlue(q)) <= tolerance && std::abs(qAlpha(p) - qAlpha(q)) <= tolerance;
      ASSERT_TRUE(same) << "at " << i << "," << j << ": " << std::hex << p << " vs " << q;
    }
}

// A picture of many colours, and partly clear where the format allows.
QImage Pattern(QImage::Format format, int w = 13, int h = 9) {
  QImage argb(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) argb.setPixel(x, y, qRgba(x * 19, y * 27, (x * y * 7) & 255, (x + y) % 3 == 0 ? 255 : x * 20));
  if (format == QImage::Format_Indexed8) {
    QImage indexed(w, h, QImage::Format_Indexed8);
    indexed.setColorCount(6);
    for (int i = 0; i < 6; ++i) indexed.setColor(i, qRgba(i * 40, 255 - i * 40, i * 10, i == 2 ? 0 : 255));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) indexed.setPixel(x, y, static_cast<uint>((x + 2 * y) % 6));
    return indexed;
  }
  return argb.convertToFormat(format);
}

// The image data of a hand-made file, unfiltered: pixel (x, y) gets
// sample(x, y) in every channel, pass by pass when interlaced. (Qt's
// writer's files take every filter.)
std::string Rows(uint32_t w, uint32_t h, int depth, int channels, bool interlaced,
                 const std::function<uint32_t(uint32_t, uint32_t)>& sample) {
  static const uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  static const uint32_t kWhole[4] = {0, 0, 1, 1};
  std::string out;
  for (int p = 0; p < (interlaced ? 7 : 1); ++p) {
    const uint32_t* pass = interlaced ? kPasses[p] : kWhole;
    for (uint32_t y = pass[1]; y < h; y += pass[3]) {
      std::vector<uint8_t> row;
      uint32_t bits = 0, acc = 0;
      for (uint32_t x = pass[0]; x < w; x += pass[2])
        for (int c = 0; c < channels; ++c) {
          const uint32_t v = sample(x, y) & ((depth == 16 ? 0x10000u : 1u << depth) - 1);
          if (depth == 16) {
            row.push_back(static_cast<uint8_t>(v >> 8));
            row.push_back(static_cast<uint8_t>(v));
            continue;
          }
          acc = (acc << depth) | v;
          bits += static_cast<uint32_t>(depth);
          if (bits == 8) {
            row.push_back(static_cast<uint8_t>(acc));
            acc = bits = 0;
          }
        }
      if (bits > 0) row.push_back(static_cast<uint8_t>(acc << (8 - bits)));
      if (row.empty()) break;  // a pass with no column has no rows either
      out += '\0';  // no filter
      out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
  }
  return out;
}

}  // namespace

// What Qt's writer makes of each kind of picture reads as Qt's reader
// reads it (16-bit samples within one step of rounding).
TEST(PngCodec, ReadsWhatQtWritesAsQtReadsIt) {
  const std::pair<const char*, QImage::Format> cases[] = {
      {"palette with a clear entry", QImage::Format_Indexed8}, {"grey", QImage::Format_Grayscale8},
      {"grey, 16 bits", QImage::Format_Grayscale16},           {"RGB", QImage::Format_RGB32},
      {"RGBA", QImage::Format_ARGB32},                         {"RGBA, 16 bits", QImage::Format_RGBA64},
      {"one bit", QImage::Format_Mono},
  };
  for (const auto& [what, format] : cases) {
    SCOPED_TRACE(what);
    const std::string png = EncodeImage(Pattern(format), "png");
    ExpectSamePixels(DecodePng(U(png), png.size()), ReadWithQt(png), format == QImage::Format_RGBA64 ? 1 : 0);
  }
}

// Files Qt's writer does not make: interlaced ones, bit depths of 1, 2, 4
// and 16, grey with a transparent grey, each read as Qt reads it.
TEST(PngCodec, ReadsInterlacedAndLowDepthFilesAsQtDoes) {
  struct Case {
    const char* what;
    uint32_t w, h;
    int depth, color_type, channels;
    bool interlaced;
    std::vector<std::string> chunks;
  };
  const std::string palette = pngtest::Chunk("PLTE", std::string("\x10\x20\x30\xF0\xE0\xD0\x80\x00\xFF\x00\xFF\x00", 12));
  const Case cases[] = {
      {"interlaced RGB", 11, 9, 8, 2, 3, true, {}},
      {"interlaced grey of 2 bits", 10, 7, 2, 0, 1, true, {}},
      {"grey of 1 bit", 9, 3, 1, 0, 1, false, {}},
      {"palette of 4 bits, one entry clear", 7, 5, 4, 3, 1, false, {palette, pngtest::Chunk("tRNS", std::string("\xFF\x00", 2))}},
      {"grey of 16 bits, one grey clear", 5, 4, 16, 0, 1, true, {pngtest::Chunk("tRNS", std::string("\x00\x07", 2))}},
      {"one pixel, interlaced", 1, 1, 8, 6, 4, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string rows = Rows(c.w, c.h, c.depth, c.channels, c.interlaced,
                                  [&c](uint32_t x, uint32_t y) { return (x * 5 + y * 3) % (c.color_type == 3 ? 4 : 251); });
    const std::string png = pngtest::File(pngtest::Header(c.w, c.h, c.depth, c.color_type, c.interlaced),
                                          pngtest::StoredZlib(rows), c.chunks);
    ExpectSamePixels(DecodePng(U(png), png.size()), ReadWithQt(png));
  }
}

// Image data that runs on past the rows the header declares is not
// inflated: here what follows the rows is a deflate block no reader can
// decode, which a reader that went on would stumble over. The picture
// reads whole, through the picture library as well.
TEST(PngCodec, DataPastTheRowsIsNotInflated) {
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    const std::string rows = Rows(64, 48, 8, 3, interlaced, [](uint32_t x, uint32_t y) { return x ^ y; });
    // The rows in blocks that are not the last, then a block of the
    // reserved type.
    const std::string zlib = pngtest::StoredZlib(rows, false) + std::string(1, '\x07') + std::string(4096, '\0');
    const std::string png = pngtest::File(pngtest::Header(64, 48, 8, 2, interlaced), zlib);
    const QImage image = DecodePng(U(png), png.size());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(5, 9), qRgb(5 ^ 9, 5 ^ 9, 5 ^ 9));
    TDecodedPicture picture;
    ASSERT_TRUE(DecodePicture(U(png), png.size(), picture));
    EXPECT_EQ(picture.Bitmap.Width(), 64);
  }
}

// Files that do not hold what their header declares are refused: rows
// cut short, an unknown filter, a chunk running past the file's end, more
// pixels than the bound (before anything is allocated), a header of a
// kind PNG does not have.
TEST(PngCodec, RefusesBadFiles) {
  const std::string rows = Rows(8, 8, 8, 1, false, [](uint32_t x, uint32_t) { return x; });
  std::string bad_filter = rows;
  bad_filter[9] = 7;
  const std::string good = pngtest::File(pngtest::Header(8, 8, 8, 0), pngtest::StoredZlib(rows));
  const std::pair<const char*, std::string> cases[] = {
      {"rows cut short", pngtest::File(pngtest::Header(8, 8, 8, 0), pngtest::StoredZlib(rows.substr(0, 40)))},
      {"an unknown filter", pngtest::File(pngtest::Header(8, 8, 8, 0), pngtest::StoredZlib(bad_filter))},
      {"a chunk past the end", good.substr(0, good.size() - 30)},
      {"too many pixels", pngtest::File(pngtest::Header(100000, 100000, 8, 6), pngtest::StoredZlib(rows))},
      {"no such colour type", pngtest::File(pngtest::Header(8, 8, 8, 5), pngtest::StoredZlib(rows))},
      {"a palette picture without a palette", pngtest::File(pngtest::Header(8, 8, 8, 3), pngtest::StoredZlib(rows))},
  };
  ASSERT_FALSE(DecodePng(U(good), good.size()).isNull());
  for (const auto& [what, png] : cases) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(DecodePng(U(png), png.size()).isNull());
  }
}
