// Picture loading: kinds by first bytes, the GIF and PNG transparency
// scans, every format from a file and from memory, the transparent loaders
// and their masks, palette conversion, masked drawing and TDib.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "engine/images/image_loading.h"
#include "engine/images/palette.h"
#include "platform/core/stream.h"
#include "tests/engine/gif_test_util.h"
#include "tests/support/qt_image_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::string;

// A 4 x 2 palette PNG: entry 0 (red) at alpha `alpha` on the left half,
// entry 1 (blue) on the right.
Bytes PalettePng(int alpha) {
  // An indexed image keeps a colour table in the encoded PNG; the scan test finds alpha 126 on
  // entry 0 transparent and 127 not.
  QImage img(4, 2, QImage::Format_Indexed8);
  img.setColorTable({qRgba(255, 0, 0, alpha), qRgba(0, 0, 255, 255)});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.setPixel(x, y, x < 2 ? 0 : 1);
  return EncodeImage(img, "png");
}

// Blue with red at the two lower corners, (0,1) and (3,1), so a mask keyed on the lower-left
// colour hides both.
QImage Picture() {
  QImage img(4, 2, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 255));
  img.setPixel(0, 1, qRgb(255, 0, 0));  // the lower-left pixel
  img.setPixel(3, 1, qRgb(255, 0, 0));
  return img;
}

// A GIF89a of 2 x 2: index 1 (green) transparent in the top row.
Bytes TransparentGif(const std::string& after_table = "") {
  giftest::Gif g;
  g.screen_w = g.screen_h = 2;
  g.global = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // These bytes go right after the global colour table, ahead of the graphic control extension, so
  // a case can push other blocks in front of it.
  g.after_table = after_table;
  giftest::Frame f = giftest::Solid(0, 0, 2, 2, 1);
  // Top row index 1, the transparent green; bottom row indices 2 and 3, so only row 0 is
  // transparent.
  f.px = {1, 1, 2, 3};
  f.transparent = 1;
  g.frames = {f};
  return giftest::Encode(g);
}

// PNG chunks written by hand for the scan (CRCs are not checked by it).
Bytes Chunk(const char* type, const Bytes& data, uint32_t length) {
  Bytes b;
  // Writes the length big-endian, high byte first; a length of 13 gives 00 00 00 0D.
  for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((length >> s) & 0xFF);
  return b + type + data + "CRC!";
}
// The three-argument form lets a chunk claim a length its data does not have, as the huge chunk
// length case needs.
Bytes Chunk(const char* type, const Bytes& data) { return Chunk(type, data, static_cast<uint32_t>(data.size())); }
const Bytes kPngSig("\x89PNG\r\n\x1A\n", 8);
// IHDR data of 13 bytes in the PNG layout: width 4, height 2, bit depth 8, the colour type (3 is
// palette), then three zero bytes for compression, filter and interlace.
Bytes Ihdr(int colour_type) { return Chunk("IHDR", Bytes("\0\0\0\4\0\0\0\2\x08", 9) + static_cast<char>(colour_type) + Bytes(3, '\0')); }

class ImageFiles : public testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = dir_.Path() + "/" + name;
    TMemoryStream m(bytes);
    m.SaveToFile(path);
    return path;
  }
  TestTempDir dir_;
};

}  // namespace

TEST(ImageKinds, ByFirstBytes) {
  struct Case {
    Bytes head;
    TPictureKind kind;
  } cases[] = {
      {"GIF87a", pkGif87}, {"GIF89a", pkGif89}, {"GIF8", pkGif87}, {"GIF8x", pkGif87},
      {"GIF7", pkUnknown}, {"BM", pkBmp},       {kPngSig, pkPng},   {"\x89PN", pkUnknown},
      {"\xFF\xD8", pkJpeg}, {"\xFF\xD9", pkUnknown}, {"", pkUnknown}, {"hello", pkUnknown},
  };
  // Only GIF89a is kind 89, while GIF8 followed by anything else or by nothing counts as 87. PNG
  // needs all eight signature bytes, JPEG needs FF D8 and BMP needs BM.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(GetImageType(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size()), c.kind);
  }
}

TEST(TransparencyScan, Gif) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool found;
  } cases[] = {
      {"GCE right after the table", TransparentGif(), true},
      {"comment first", TransparentGif(Bytes("\x21\xFE\x01x\x00", 5)), false},
      {"application block first", TransparentGif(Bytes("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)), false},
      {"GIF87a", "GIF87a" + TransparentGif().substr(6), false},
      {"short", "GIF89a\x02\x00", false},
  };
  // Only a graphic control extension right after the global table is found. A comment or
  // application block before it, a GIF87a header, or a stream that ends after eight bytes all give
  // false.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s(c.bytes);
    // Starting at 3 shows that the scan restores the caller's position rather than just rewinding
    // to 0.
    s.SetPosition(3);
    TColor color = -1;
    EXPECT_EQ(GetGifTransparency(s, color), c.found);
    if (c.found) {
      EXPECT_EQ(color, RGB(0, 255, 0));
    }
    EXPECT_EQ(s.Position(), 3);
  }
  // A GCE without its transparency bit.
  Bytes opaque = TransparentGif();
  // The header and logical screen descriptor take 13 bytes, then come 4 table entries of 3 bytes
  // each, so the GCE starts at 25.
  size_t at = 13 + 12;
  ASSERT_EQ(opaque.substr(at, 2), "\x21\xF9");
  // After the 21 F9 introducer and the block size byte comes the packed flags byte; zeroing it
  // clears the transparency flag.
  opaque[at + 3] = 0;
  TMemoryStream s(opaque);
  TColor color;
  EXPECT_FALSE(GetGifTransparency(s, color));
}

TEST(TransparencyScan, Png) {
  TColor color = -1;
  {
    // Alpha 126 counts as transparent while 127 below does not, and the colour returned is that
    // palette entry's RGB.
    TMemoryStream s(PalettePng(126));
    EXPECT_TRUE(GetPngTransparency(s, color));
    EXPECT_EQ(color, RGB(255, 0, 0));
  }
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"alpha 127", PalettePng(127)},
      {"opaque palette", PalettePng(255)},
      {"true colour", EncodeImage(Picture(), "png")},
      {"tRNS before PLTE", kPngSig + Ihdr(3) + Chunk("tRNS", Bytes(1, '\0')) + Chunk("PLTE", "abc")},
      {"IDAT before tRNS", kPngSig + Ihdr(3) + Chunk("PLTE", "abc") + Chunk("IDAT", "x") + Chunk("tRNS", Bytes(1, '\0'))},
      {"huge chunk length", kPngSig + Ihdr(3) + Chunk("zzzz", "", 0xFFFFFFF0u) + Chunk("PLTE", "abc")},
      {"cut inside IHDR", kPngSig + Ihdr(3).substr(0, 12)},
      {"not a PNG", "GIF89a................"},
  };
  // tRNS counts only after PLTE and before IDAT. A chunk length past the end of the data, a stream
  // cut inside IHDR, or a non-PNG give false, and each leaves the stream at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s(c.bytes);
    EXPECT_FALSE(GetPngTransparency(s, color));
    EXPECT_EQ(s.Position(), 0);
  }
  // Hand-made chunks in the right order are found.
  TMemoryStream made(kPngSig + Ihdr(3) + Chunk("PLTE", "\x01\x02\x03") + Chunk("tRNS", Bytes(1, '\x10')));
  // Alpha 16 is under the cut-off, so PLTE entry 0 comes back as the colour.
  EXPECT_TRUE(GetPngTransparency(made, color));
  EXPECT_EQ(color, RGB(1, 2, 3));
}

TEST_F(ImageFiles, EveryFormatFromFileAndMemory) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool exact;
  } cases[] = {
      {"pic.bmp", "", true},
      {"pic.png", EncodeImage(Picture(), "png"), true},
      {"pic.jpg", EncodeImage(Picture().scaled(16, 8), "jpeg"), false},
  };
  TBitmap bmp(Picture());
  std::string bmp_path = dir_.Path() + "/pic.bmp";
  bmp.SaveToFile(bmp_path);
  TMemoryStream bmp_bytes;
  bmp_bytes.LoadFromFile(bmp_path);
  cases[0].bytes = bmp_bytes.ToString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.name, c.bytes);
    TMemoryStream m(c.bytes);
    // The same bytes go through both the file path and the stream path, and both must decode.
    std::unique_ptr<TBitmap> loaded[] = {LoadImageFromFile(path, true), LoadImageFromStream(&m, true)};
    for (auto& b : loaded) {
      ASSERT_NE(b, nullptr);
      TColor c0 = b->Pixel(0, 0);
      // JPEG is lossy, so only a strong blue channel is required of it.
      if (c.exact) EXPECT_EQ(c0, RGB(0, 0, 255));
      else EXPECT_GT(GetBValue(c0), 200);
    }
  }
  Bytes gif = TransparentGif();
  TMemoryStream g(gif);
  auto from_gif = LoadImageFromStream(&g, true);
  ASSERT_NE(from_gif, nullptr);
  // Pixel (0,1) holds index 2, the blue table entry.
  EXPECT_EQ(from_gif->Pixel(0, 1), RGB(0, 0, 255));
  EXPECT_NE(LoadImageFile(Write("a.gif", gif)), nullptr);

  // Unknown kinds and bad data give nothing; no other decoder is tried.
  TMemoryStream junk(Bytes("this is no picture at all"));
  EXPECT_EQ(LoadImageFromStream(&junk, true), nullptr);
  // A null stream, an empty stream, a PNG signature followed by junk and a missing file all give
  // null without throwing.
  EXPECT_EQ(LoadImageFromStream(nullptr, true), nullptr);
  TMemoryStream empty;
  EXPECT_EQ(LoadImageFromStream(&empty, true), nullptr);
  EXPECT_EQ(LoadImageFile(Write("bad.png", kPngSig + "broken")), nullptr);
  EXPECT_EQ(LoadImageFile("/nonexistent/x.bmp"), nullptr);
}

TEST_F(ImageFiles, TransparentLoadersMakeMasks) {
  struct Case {
    const char* name;
    Bytes bytes;
    int kind_in, kind_out;
    bool masked;          // a mask comes back
    std::vector<bool> transparent;  // (0,0) (1,0) (0,1) (1,1)
  } cases[] = {
      {"t.gif", TransparentGif(), 0, 2, true, {true, true, false, false}},
      {"t.png", PalettePng(0), 0, 3, true, {true, true, true, true}},
      {"ll.png", EncodeImage(Picture(), "png"), 1, 1, true, {false, false, true, false}},
      {"plain.png", EncodeImage(Picture(), "png"), 0, 0, false, {}},
      // The scan decides by extension for files: a GIF named .png has no kind 2.
      {"gif-named.png", TransparentGif(), 0, 0, false, {}},
      // A kind the scan does not confirm means no transparency.
      {"opaque.gif", giftest::Encode(giftest::Gif{"89a", 1, 1, {0, 0xFFFFFF}, -1, "", {giftest::Solid(0, 0, 1, 1, 1)}}), 2, 0, false, {}},
  };
  // t.png paints its whole left half with entry 0 at alpha 0, so all four probed pixels are
  // transparent; t.gif hides only its top row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.name, c.bytes);
    int kind = c.kind_in;
    std::unique_ptr<TMask> mask;
    // kind goes in as a request and comes out as what was used. Asking 0 lets the loader detect
    // GIF (2) or PNG (3) transparency, and asking 1 keys the mask on the lower-left colour. A 2
    // that the scan does not confirm falls back to 0 with no mask.
    auto bitmap = LoadTransparentImageFile(path, kind, mask);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(kind, c.kind_out);
    ASSERT_EQ(mask != nullptr, c.masked);
    for (size_t i = 0; i < c.transparent.size(); ++i)
      EXPECT_EQ(mask->Transparent(static_cast<int>(i % 2), static_cast<int>(i / 2)), c.transparent[i]) << i;
  }
  int kind = 0;
  std::unique_ptr<TMask> mask;
  EXPECT_EQ(LoadTransparentImageFile("/nonexistent/t.gif", kind, mask), nullptr);
}

TEST(TransparentStreams, ScanBothKindsWhateverTheName) {
  struct Case {
    Bytes bytes;
    int kind_out;
  } cases[] = {{TransparentGif(), 2}, {PalettePng(10), 3}};
  for (const Case& c : cases) {
    TMemoryStream s(c.bytes);
    // Starting at position 7, inside the header, still yields the right kind and mask.
    s.SetPosition(7);
    int kind = 0;
    std::unique_ptr<TMask> mask;
    auto bitmap = LoadTransparentImageStream(&s, kind, mask);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(kind, c.kind_out);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->Transparent(0, 0));
    // The bottom-right pixel is opaque in both pictures: GIF index 3 and PNG palette entry 1.
    EXPECT_FALSE(mask->Transparent(bitmap->Width() - 1, bitmap->Height() - 1));
  }
  // Streams under 20 bytes are refused: 19 is too short, even for a picture.
  Bytes gif = TransparentGif();
  TMemoryStream short_one(gif.substr(0, 19));
  int kind = 0;
  std::unique_ptr<TMask> mask;
  EXPECT_EQ(LoadTransparentImageStream(&short_one, kind, mask), nullptr);
  EXPECT_EQ(LoadTransparentImageStream(nullptr, kind, mask), nullptr);
}

TEST(ImageMask, FromColourOrLowerLeft) {
  TBitmap b(Picture());
  // Without an explicit colour, the lower-left pixel's red is the key, so both red corners are
  // masked and the blue is not.
  auto ll = MakeImageMask(b, false, 0);
  ASSERT_NE(ll, nullptr);
  EXPECT_TRUE(ll->Transparent(0, 1));
  EXPECT_TRUE(ll->Transparent(3, 1));
  EXPECT_FALSE(ll->Transparent(0, 0));
  // A palette-relative colour reference is the same colour.
  auto blue = MakeImageMask(b, true, RGB(0, 0, 255) | clPaletteFlag);
  EXPECT_TRUE(blue->Transparent(0, 0));
  EXPECT_FALSE(blue->Transparent(0, 1));
  EXPECT_EQ(MakeImageMask(TBitmap(), false, 0), nullptr);
}

TEST(ImagePalette, ConversionOnlyOnPaletteScreens) {
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(0x12, 0x34, 0x56));
  img.setPixel(1, 0, qRgb(255, 255, 255));
  // Screen depth is global state; it is set back to 24 before the checks so later code sees a
  // true-colour screen.
  SetScreenDepth(24);
  auto same = ConvertToPalette(std::make_unique<TBitmap>(img));
  EXPECT_EQ(same->Pixel(0, 0), RGB(0x12, 0x34, 0x56));
  SetScreenDepth(8);
  auto moved = ConvertToPalette(std::make_unique<TBitmap>(img));
  SetScreenDepth(24);
  TPaletteEntries palette = MakeColorPalette(SystemPaletteEntries());
  // The expected colour is the nearest entry of the palette built from the system entries; since
  // it differs from the input, the conversion did happen.
  EXPECT_EQ(moved->Pixel(0, 0), palette[GetNearestPaletteIndex(palette, RGB(0x12, 0x34, 0x56))]);
  EXPECT_NE(moved->Pixel(0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(moved->Pixel(1, 0), RGB(255, 255, 255));  // a system colour
}

TEST(ImageDrawing, TransparentStretchDrawAndDib) {
  TBitmap picture(Picture());
  auto mask = MakeImageMask(picture, false, 0);  // the red pixels are transparent
  TBitmap target(8, 4);                          // white
  // The picture fills the 8 x 4 target at twice its size, so source red (0,1) and (3,1) become
  // transparent 2 x 2 blocks around (1,3) and (6,3), where the white target shows.
  TransparentStretchDraw(target.Canvas(), picture, *mask, 4, 8, 0, 0);
  target.Canvas().EndPaint();
  EXPECT_EQ(target.Pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.Pixel(1, 3), clWhite);  // stretched lower-left, transparent
  EXPECT_EQ(target.Pixel(6, 3), clWhite);
  EXPECT_EQ(target.Pixel(3, 3), RGB(0, 0, 255));
  // The source keeps its own pixels.
  EXPECT_EQ(picture.Pixel(0, 1), RGB(255, 0, 0));

  TDib dib(picture);
  // At 24 bits per pixel a row is 4 x 3 = 12 bytes, already a multiple of 4, so two rows need 24.
  EXPECT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.ImageSize(), 12 * 2);
  EXPECT_EQ(dib.Bits().pixel(3, 1), qRgb(255, 0, 0));
  TBitmap tiles(8, 2);
  // The picture is drawn at x 4 at its own 4 x 2 size: columns 0 to 3 stay white, and (4,1) takes
  // the source's red from (0,1).
  dib.DrawDib(tiles.Canvas(), 4, 0, 4, 2, TCopyMode::cmSrcCopy);
  tiles.Canvas().EndPaint();
  EXPECT_EQ(tiles.Pixel(0, 0), clWhite);
  EXPECT_EQ(tiles.Pixel(4, 1), RGB(255, 0, 0));
}
