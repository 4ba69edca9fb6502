// The PNG reader's rows: a palette picture as indices with every colour
// its depth allows, turned into RGBA on demand; and ancillary chunks
// (compressed text, colour profiles) passed over unread, whatever they
// would inflate to. (tests/platform/gui/png_codec_test.cpp reads pictures
// of every kind against Qt's reader.)
#include "platform/pictures/png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "tests/support/png_bytes.h"

namespace {

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Compressed(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, U(bytes), bytes.size(), 9), Z_OK);
  out.resize(size);
  return out;
}

TEST(PngReader, PalettePicturesComeAsIndices) {
  // Four bits a pixel, indices 0 to 3 (two bytes a row of four pixels);
  // the palette gives three colours, the transparency two alphas.
  const std::string rows = std::string("\0\x01\x23", 3) + std::string("\0\x32\x10", 3);
  const std::string png =
      pngtest::File(pngtest::Header(4, 2, 4, 3), pngtest::StoredZlib(rows),
                    {pngtest::Chunk("PLTE", std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9)),
                     pngtest::Chunk("tRNS", std::string("\x00\x80", 2))});
  TPictureRows picture;
  ASSERT_TRUE(ReadPng(U(png), png.size(), picture));
  ASSERT_TRUE(picture.Indexed());
  ASSERT_EQ(picture.palette.size(), 16u);
  EXPECT_EQ(std::string(picture.Row(1), picture.Row(1) + 4), std::string("\x03\x02\x01\x00", 4));
  ResolvePalette(picture);
  EXPECT_FALSE(picture.Indexed());
  EXPECT_TRUE(picture.alpha);
  const std::string want[4] = {std::string("\xFF\x00\x00\x00", 4), std::string("\x00\xFF\x00\x80", 4),
                               std::string("\x00\x00\xFF\xFF", 4),
                               std::string("\x00\x00\x00\xFF", 4)};  // past the palette: opaque black
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(std::string(picture.Row(0) + 4 * x, picture.Row(0) + 4 * x + 4), want[x]) << x;
}

TEST(PngReader, AncillaryChunksArePassedOverUnread) {
  const std::string megabyte = Compressed(std::string(1 << 20, 'x'));
  std::vector<std::string> chunks;
  for (int i = 0; i < 8; ++i) chunks.push_back(pngtest::Chunk("zTXt", std::string("Comment\0\0", 9) + megabyte));
  chunks.push_back(pngtest::Chunk("iTXt", std::string("Comment\0\x01\0\0\0", 12) + megabyte));
  chunks.push_back(pngtest::Chunk("iCCP", std::string("icc\0\0", 5) + megabyte));
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += std::string(1, '\0') + std::string(16, static_cast<char>(y * 16));
  const std::string png = pngtest::File(pngtest::Header(16, 16, 8, 0), pngtest::StoredZlib(rows), chunks);
  TPictureRows picture;
  TReadWork work;
  ASSERT_TRUE(ReadPng(U(png), png.size(), picture, kMaxPicturePixels, &work));
  EXPECT_EQ(picture.Row(15)[0], 240);
  EXPECT_LT(work.library_bytes, uint64_t{1} << 20);
}

}  // namespace
