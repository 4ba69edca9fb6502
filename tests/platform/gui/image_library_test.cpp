// Picture decoding: kinds, BMP variants, GIF transparency as a real colour
// plus a mask, palette PNG transparency, JPEG (read as Qt's reader reads
// it, within a bound of scans), and refusal of bad data.
#include <gtest/gtest.h>

#include <cstdio>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <jpeglib.h>

#include "platform/gui/canvas.h"
#include "platform/gui/image_library.h"
#include "tests/support/jpeg_bytes.h"
#include "tests/support/qt_image_bytes.h"

namespace {

using Bytes = std::string;

const uint8_t* U(const Bytes& b) { return reinterpret_cast<const uint8_t*>(b.data()); }

void Put16(Bytes& b, int v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>((v >> 8) & 0xFF); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// A bottom-up 8-bit BMP with the given palette and stored rows.
Bytes Bmp8(int w, int h, const std::vector<uint32_t>& bgr, const Bytes& rows, int compression = 0) {
  Bytes b = "BM";
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(54 + 4 * bgr.size()));
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 8);
  Put32(b, compression);
  Put32(b, static_cast<uint32_t>(rows.size()));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(bgr.size()));
  Put32(b, 0);
  for (uint32_t c : bgr) Put32(b, c);
  return b + rows;
}

// A GIF89a with one image of 3-bit LZW codes: every pair of literals is
// preceded by a clear code, so the code size never grows.
Bytes Gif(int w, int h, const std::vector<int>& pixels, int transparent, int left = 0, int top = 0,
          int screen_w = 0, int screen_h = 0) {
  Bytes b = "GIF89a";
  Put16(b, screen_w ? screen_w : w);
  Put16(b, screen_h ? screen_h : h);
  b += static_cast<char>(0x81);  // global table of 4 entries
  b += static_cast<char>(0);
  b += static_cast<char>(0);
  b += Bytes("\xFF\x00\x00" "\x00\xFF\x00" "\x00\x00\xFF" "\xFF\xFF\xFF", 12);
  if (transparent >= 0) {
    b += Bytes("\x21\xF9\x04\x01\x00\x00", 6);
    b += static_cast<char>(transparent);
    b += static_cast<char>(0);
  }
  b += static_cast<char>(0x2C);
  Put16(b, left);
  Put16(b, top);
  Put16(b, w);
  Put16(b, h);
  b += static_cast<char>(0);
  b += static_cast<char>(2);  // minimum code size
  std::vector<int> codes;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(pixels[i]);
  }
  codes.push_back(5);
  Bytes data;
  uint32_t acc = 0;
  int n = 0;
  for (int c : codes) {
    acc |= static_cast<uint32_t>(c) << n;
    n += 3;
    while (n >= 8) { data += static_cast<char>(acc & 0xFF); acc >>= 8; n -= 8; }
  }
  if (n > 0) data += static_cast<char>(acc & 0xFF);
  b += static_cast<char>(data.size());
  b += data;
  b += static_cast<char>(0);
  b += ';';
  return b;
}

}  // namespace

TEST(ImageLibrary, KindsByFirstBytes) {
  struct Case { Bytes head; TPictureKind kind; } cases[] = {
      {"GIF87a", pkGif87}, {"GIF89a", pkGif89}, {"GIF8x", pkGif87}, {"BM..", pkBmp},
      {"\x89PNG", pkPng},  {"\xFF\xD8\xFF", pkJpeg}, {"<html>", pkUnknown}, {"", pkUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(GetImageType(U(c.head), c.head.size()), c.kind) << c.head;
}

TEST(ImageLibrary, BmpPlainAndRunLengthCoded) {
  // 3 x 2, rows padded to 4 bytes, bottom row first.
  std::vector<uint32_t> pal{0x000000FF, 0x0000FF00, 0x00FF0000};  // blue, green, red as BGR0
  Bytes rows = Bytes("\x00\x01\x02\x00", 4) + Bytes("\x02\x02\x01\x00", 4);
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePicture(U(Bmp8(3, 2, pal, rows)), Bmp8(3, 2, pal, rows).size(), pic));
  EXPECT_EQ(pic.Kind, pkBmp);
  EXPECT_EQ(pic.Bitmap.Pixel(0, 1), clBlue);   // bottom row, index 0
  EXPECT_EQ(pic.Bitmap.Pixel(2, 1), clRed);
  EXPECT_EQ(pic.Bitmap.Pixel(2, 0), clLime);   // top row, index 1
  EXPECT_TRUE(pic.Mask.Empty());

  // Run of three 2s, end of row, literal run 0 1 2 (padded), end of picture.
  Bytes rle = Bytes("\x03\x02\x00\x00\x00\x03\x00\x01\x02\x00\x00\x01", 12);
  Bytes file = Bmp8(3, 2, pal, rle, 1);
  ASSERT_TRUE(DecodePicture(U(file), file.size(), pic));
  EXPECT_EQ(pic.Bitmap.Pixel(1, 1), clRed);
  EXPECT_EQ(pic.Bitmap.Pixel(0, 0), clBlue);
  EXPECT_EQ(pic.Bitmap.Pixel(2, 0), clRed);

  // Round trip through the writer.
  TBitmap b(2, 2);
  b.SetPixel(1, 0, clFuchsia);
  TMemoryStream m;
  b.SaveToStream(m);
  m.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(m);
  EXPECT_EQ(back.Pixel(1, 0), clFuchsia);
  EXPECT_EQ(back.Pixel(0, 1), clWhite);
}

TEST(ImageLibrary, BadDataIsRefusedNotTrusted) {
  std::vector<uint32_t> pal{0};
  Bytes huge = Bmp8(100000, 100000, pal, "");
  Bytes cut = Bmp8(3, 2, pal, "").substr(0, 30);
  Bytes gif_no_image = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
  const Bytes* cases[] = {&huge, &cut, &gif_no_image};
  for (const Bytes* c : cases) {
    TDecodedPicture pic;
    EXPECT_FALSE(DecodePicture(U(*c), c->size(), pic));
  }
  TDecodedPicture pic;
  EXPECT_FALSE(DecodePicture(nullptr, 0, pic));
  Bytes png = "\x89PNG\r\n\x1a\n garbage";
  EXPECT_FALSE(DecodePicture(U(png), png.size(), pic));
  EXPECT_THROW(TBitmap().LoadFromStream(*std::make_unique<TMemoryStream>(cut)), EInvalidGraphic);
}

TEST(ImageLibrary, GifTransparentIndexKeepsItsColourAndSetsTheMask) {
  Bytes gif = Gif(2, 2, {0, 1, 2, 1}, 1);
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePicture(U(gif), gif.size(), pic));
  EXPECT_EQ(pic.Kind, pkGif89);
  EXPECT_EQ(pic.Bitmap.Pixel(0, 0), clRed);
  EXPECT_EQ(pic.Bitmap.Pixel(1, 0), clLime);  // the transparent colour itself
  EXPECT_EQ(pic.Bitmap.Pixel(0, 1), clBlue);
  ASSERT_FALSE(pic.Mask.Empty());
  EXPECT_TRUE(pic.Mask.Transparent(1, 0));
  EXPECT_TRUE(pic.Mask.Transparent(1, 1));
  EXPECT_FALSE(pic.Mask.Transparent(0, 0));

  Bytes opaque = Gif(2, 1, {3, 0}, -1);
  ASSERT_TRUE(DecodePicture(U(opaque), opaque.size(), pic));
  EXPECT_EQ(pic.Bitmap.Pixel(0, 0), clWhite);
  EXPECT_TRUE(pic.Mask.Empty());

  // A frame smaller than the screen: the uncovered part is transparent.
  Bytes offset = Gif(1, 1, {2}, 0, 1, 1, 3, 3);
  ASSERT_TRUE(DecodePicture(U(offset), offset.size(), pic));
  EXPECT_EQ(pic.Bitmap.Width(), 3);
  EXPECT_EQ(pic.Bitmap.Pixel(1, 1), clBlue);
  EXPECT_TRUE(pic.Mask.Transparent(0, 0));
  EXPECT_FALSE(pic.Mask.Transparent(1, 1));
}

TEST(ImageLibrary, PalettePngTransparencyKeepsColours) {
  QImage img(2, 1, QImage::Format_Indexed8);
  img.setColorTable({qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 255)});
  img.setPixel(0, 0, 0);
  img.setPixel(1, 0, 1);
  Bytes png = EncodeImage(img, "png");
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePicture(U(png), png.size(), pic));
  EXPECT_EQ(pic.Kind, pkPng);
  EXPECT_EQ(pic.Bitmap.Pixel(0, 0), clRed);
  EXPECT_EQ(pic.Bitmap.Pixel(1, 0), clBlue);
  ASSERT_FALSE(pic.Mask.Empty());
  EXPECT_TRUE(pic.Mask.Transparent(0, 0));
  EXPECT_FALSE(pic.Mask.Transparent(1, 0));
}

// Partly transparent pixels are blended with what lies behind them; only
// the wholly clear ones are in the mask. True colour and palette alike.
TEST(ImageLibrary, PartialAlphaIsBlendedNotDropped) {
  QImage argb(3, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(255, 0, 0, 0));
  argb.setPixel(1, 0, qRgba(255, 0, 0, 64));
  argb.setPixel(2, 0, qRgba(255, 0, 0, 255));
  QImage indexed(3, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(255, 0, 0, 0), qRgba(255, 0, 0, 64), qRgba(255, 0, 0, 255)});
  for (int x = 0; x < 3; ++x) indexed.setPixel(x, 0, static_cast<uint>(x));
  for (const QImage& source : {argb, indexed}) {
    Bytes png = EncodeImage(source, "png");
    TDecodedPicture pic;
    ASSERT_TRUE(DecodePicture(U(png), png.size(), pic));
    ASSERT_FALSE(pic.Mask.Empty());
    EXPECT_TRUE(pic.Mask.Transparent(0, 0));
    EXPECT_FALSE(pic.Mask.Transparent(1, 0));
    EXPECT_FALSE(pic.Mask.Transparent(2, 0));
    TBitmap page(3, 1);
    page.Canvas().Brush().SetColor(clWhite);
    page.Canvas().FillRect(TRect{0, 0, 3, 1});
    page.Canvas().StretchDrawMasked(TRect{0, 0, 3, 1}, pic.Bitmap, pic.Mask);
    page.Canvas().EndPaint();
    QRgb clear = page.Image().pixel(0, 0), half = page.Image().pixel(1, 0), solid = page.Image().pixel(2, 0);
    EXPECT_EQ(clear, qRgb(255, 255, 255));
    EXPECT_EQ(solid, qRgb(255, 0, 0));
    // A quarter of red over white.
    EXPECT_EQ(qRed(half), 255);
    EXPECT_NEAR(qGreen(half), 191, 2);
    EXPECT_NEAR(qBlue(half), 191, 2);
  }
}

TEST(ImageLibrary, JpegDecodesCloseToItsColour) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(QColor(200, 40, 40));
  Bytes jpg = EncodeImage(img, "jpeg");
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePicture(U(jpg), jpg.size(), pic));
  EXPECT_EQ(pic.Kind, pkJpeg);
  TColor c = pic.Bitmap.Pixel(8, 8);
  EXPECT_NEAR(GetRValue(c), 200, 8);
  EXPECT_NEAR(GetGValue(c), 40, 8);
  EXPECT_NEAR(GetBValue(c), 40, 8);
}

namespace {

QImage ReadWithQt(const Bytes& bytes, const char* format) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  return reader.read();
}

// A picture of many colours.
QImage Colours(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 9, y * 13, (x * y) & 255));
  return image;
}

Bytes Progressive(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  EXPECT_TRUE(writer.write(image));
  return Bytes(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A CMYK JPEG as such files hold it (inverted, with the Adobe marker),
// written by libjpeg: Qt's writer makes none.
Bytes Cmyk(int w, int h) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const JSAMPLE cmyk[4] = {static_cast<JSAMPLE>(x * 15), static_cast<JSAMPLE>(y * 15), 200,
                               static_cast<JSAMPLE>(255 - x * y)};
      std::copy(cmyk, cmyk + 4, row.begin() + 4 * x);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace

// Baseline and progressive, colour, grey and CMYK pictures read as Qt's
// own reader reads them.
TEST(ImageLibrary, JpegReadsAsQtReadsIt) {
  QImage grey = Colours(17, 11).convertToFormat(QImage::Format_Grayscale8);
  const std::pair<const char*, Bytes> cases[] = {
      {"baseline", EncodeImage(Colours(23, 19), "jpeg")},
      {"progressive", Progressive(Colours(40, 33))},
      {"grey", EncodeImage(grey, "jpeg")},
      {"CMYK", Cmyk(16, 16)},
  };
  for (const auto& [what, jpeg] : cases) {
    SCOPED_TRACE(what);
    const QImage qt = ReadWithQt(jpeg, "jpeg");
    ASSERT_FALSE(qt.isNull());
    TDecodedPicture pic;
    ASSERT_TRUE(DecodePicture(U(jpeg), jpeg.size(), pic));
    EXPECT_TRUE(pic.Mask.Empty());
    ASSERT_EQ(pic.Bitmap.Width(), qt.width());
    ASSERT_EQ(pic.Bitmap.Height(), qt.height());
    for (int y = 0; y < qt.height(); ++y)
      for (int x = 0; x < qt.width(); ++x) {
        const QRgb want = qt.pixel(x, y);
        const TColor got = pic.Bitmap.Pixel(x, y);
        ASSERT_EQ(RGB(GetRValue(got), GetGValue(got), GetBValue(got)), RGB(qRed(want), qGreen(want), qBlue(want)))
            << x << "," << y;
      }
  }
}

// Each scan of a progressive picture is a pass over all of it, so a few
// bytes a scan make a small file cost as much work as its scans times its
// pixels: a picture of more scans than encoders ever write is refused.
TEST(ImageLibrary, JpegOfTooManyScansIsRefused) {
  const Bytes jpeg = jpegtest::ManyScans(64, 64, 20000);
  TDecodedPicture pic;
  EXPECT_FALSE(DecodePicture(U(jpeg), jpeg.size(), pic));
  const Bytes few = jpegtest::ManyScans(64, 64, 10);
  EXPECT_TRUE(DecodePicture(U(few), few.size(), pic));
}

namespace {

// A BMP with a 40-byte header (or the 12-byte core header) and the given
// bit count, compression, colour table (as BGR0 words or BGR bytes for the
// core form), optional bit-field masks and stored rows.
Bytes BmpFile(int w, int h, int bits, int compression, const Bytes& table, const Bytes& rows, bool core = false,
              const std::vector<uint32_t>& masks = {}) {
  Bytes b = "BM";
  size_t header = core ? 12 : 40;
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(14 + header + 4 * masks.size() + table.size()));
  Put32(b, static_cast<uint32_t>(header));
  if (core) {
    Put16(b, w);
    Put16(b, h);
    Put16(b, 1);
    Put16(b, bits);
  } else {
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
  }
  for (uint32_t m : masks) Put32(b, m);
  return b + table + rows;
}

}  // namespace

TEST(ImageLibrary, BmpBitDepthsAndLayouts) {
  const Bytes bw = Bytes("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
  struct Case {
    const char* what;
    Bytes file;
    TColor top_left, top_right;
  } cases[] = {
      // 1 bit, 2 x 1: bits 01.
      {"1-bit", BmpFile(2, 1, 1, 0, bw, Bytes("\x40\x00\x00\x00", 4)), clBlack, clWhite},
      // 4 bit, 2 x 1: indices 1 then 0.
      {"4-bit", BmpFile(2, 1, 4, 0, bw, Bytes("\x10\x00\x00\x00", 4)), clWhite, clBlack},
      // 24 bit top-down (negative height), 2 x 2: first stored row is the top.
      {"24-bit top-down",
       BmpFile(2, -2, 24, 0, "", Bytes("\x00\x00\xFF\x00\xFF\x00\x00\x00" "\xFF\x00\x00\x00\x00\x00\x00\x00", 16)),
       clRed, clLime},
      // 16 bit 5-5-5: 0x7C00 red, 0x001F blue.
      {"16-bit", BmpFile(2, 1, 16, 0, "", Bytes("\x00\x7C\x1F\x00", 4)), clRed, clBlue},
      // 16 bit 5-6-5 bit fields: 0xF800 red, 0x07E0 green.
      {"16-bit fields", BmpFile(2, 1, 16, 3, "", Bytes("\x00\xF8\xE0\x07", 4), false, {0xF800, 0x07E0, 0x001F}),
       clRed, clLime},
      // 32 bit BGRX.
      {"32-bit", BmpFile(2, 1, 32, 0, "", Bytes("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8)), clBlue, clRed},
      // Core header, 8 bit with 3-byte table entries.
      {"core 8-bit", BmpFile(2, 1, 8, 0, Bytes("\x00\x00\xFF\x00\xFF\x00", 6), Bytes("\x01\x00\x00\x00", 4), true),
       clLime, clRed},
  };
  for (const Case& c : cases) {
    TDecodedPicture pic;
    ASSERT_TRUE(DecodePicture(U(c.file), c.file.size(), pic)) << c.what;
    EXPECT_EQ(pic.Bitmap.Pixel(0, 0), c.top_left) << c.what;
    EXPECT_EQ(pic.Bitmap.Pixel(1, 0), c.top_right) << c.what;
  }
  // A file cut inside its rows keeps the rows it has.
  Bytes cut = BmpFile(1, 2, 24, 0, "", Bytes("\x00\x00\xFF\x00", 4));
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePicture(U(cut), cut.size(), pic));
  EXPECT_EQ(pic.Bitmap.Pixel(0, 1), clRed);
  // Unknown bit counts and compressions are refused.
  for (const Bytes& bad : {BmpFile(1, 1, 7, 0, "", Bytes(4, '\0')), BmpFile(1, 1, 24, 4, "", Bytes(4, '\0')),
                           BmpFile(1, 1, 24, 1, "", Bytes(4, '\0'))})
    EXPECT_FALSE(DecodePicture(U(bad), bad.size(), pic));
}

TEST(ImageLibrary, GifFilesFromAnotherEncoderMatchQtsReader) {
  for (const char* name : {"noise.gif", "noise_interlaced.gif"}) {
    std::string path = std::string(FV_GUI_TEST_DATA) + "/" + name;
    TDecodedPicture pic;
    ASSERT_TRUE(DecodePictureFile(path, pic)) << name;
    QImage qt(QString::fromStdString(path), "gif");
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(pic.Bitmap.Width(), qt.width());
    ASSERT_EQ(pic.Bitmap.Height(), qt.height());
    int differing = 0;
    for (int y = 0; y < qt.height(); ++y)
      for (int x = 0; x < qt.width(); ++x)
        if (pic.Bitmap.Pixel(x, y) != FromQRgb(qt.pixel(x, y))) ++differing;
    EXPECT_EQ(differing, 0) << name;
  }
  // An all-transparent picture: the colour stays, the mask covers it.
  TDecodedPicture pic;
  ASSERT_TRUE(DecodePictureFile(std::string(FV_GUI_TEST_DATA) + "/transparent.gif", pic));
  ASSERT_FALSE(pic.Mask.Empty());
  EXPECT_TRUE(pic.Mask.Transparent(1, 1));
  EXPECT_EQ(GetImageFileType(std::string(FV_GUI_TEST_DATA) + "/transparent.gif"), pkGif89);
  EXPECT_EQ(GetImageFileType("/nonexistent/file.gif"), pkUnknown);
  EXPECT_FALSE(DecodePictureFile("/nonexistent/file.gif", pic));
}
