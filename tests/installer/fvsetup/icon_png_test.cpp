// The launcher's PNG from an icon file: one picture decoded, of at most
// 256 pixels a side, however many entries the file lists and however large
// the pictures they point to.
#include "installer/fvsetup/icon_png.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "tests/authoring/core/test_support.h"
#include "tests/support/png_bytes.h"

namespace {

std::string Png(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::darkGreen);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out.toStdString();
}

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An icon file of count entries; entry i points at pictures[i], or at the
// first picture past them.
std::string Icon(const std::vector<std::string>& pictures, size_t count) {
  std::string head, data;
  Le(head, 0, 2), Le(head, 1, 2), Le(head, static_cast<uint32_t>(count), 2);
  std::vector<size_t> at;
  for (const std::string& p : pictures) {
    at.push_back(6 + 16 * count + data.size());
    data += p;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t k = i < pictures.size() ? i : 0;
    head += std::string("\0\0\0\0", 4);
    Le(head, 1, 2), Le(head, 32, 2), Le(head, static_cast<uint32_t>(pictures[k].size()), 4);
    Le(head, static_cast<uint32_t>(at[k]), 4);
  }
  return head + data;
}

QImage Decoded(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

}  // namespace

TEST(IconPng, DecodesOnePictureOfBoundedSize) {
  const std::string huge = Png(4000, 4000);
  std::string png;
  // The largest picture that fits, not the largest there is.
  ASSERT_TRUE(ConvertIconToPng(Icon({huge, Png(48, 48), Png(32, 32)}, 3), png));
  EXPECT_EQ(Decoded(png).size(), QSize(48, 48));
  // The setup builder's icons hold bitmaps.
  ASSERT_TRUE(ConvertIconToPng(authtest::TinyIco(), png));
  const QImage tiny = Decoded(png);
  EXPECT_EQ(tiny.size(), QSize(16, 16));
  EXPECT_EQ(tiny.pixelColor(3, 3), QColor(Qt::red));
  // Every entry of a full directory at one huge picture: none is decoded.
  EXPECT_FALSE(ConvertIconToPng(Icon({huge}, 65535), png));
  EXPECT_FALSE(ConvertIconToPng(std::string(100, 'x'), png));
}

// A PNG picture whose image data runs on past its rows: what follows them
// is not inflated (here a deflate block no reader can decode, which a
// reader that went on would stumble over), so the launcher gets its
// picture. The same for the icon's only picture and for the larger of two.
TEST(IconPng, DataPastThePicturesRowsIsNotInflated) {
  std::string rows;
  for (int y = 0; y < 64; ++y) rows += std::string(1, '\0') + std::string(64 * 4, static_cast<char>(y * 3));
  const std::string runs_on = pngtest::File(pngtest::Header(64, 64, 8, 6),
                                            pngtest::StoredZlib(rows, false) + std::string(1, '\x07') +
                                                std::string(1 << 20, '\0'));
  for (const auto& pictures : {std::vector<std::string>{runs_on}, std::vector<std::string>{Png(16, 16), runs_on}}) {
    SCOPED_TRACE(pictures.size());
    std::string png;
    ASSERT_TRUE(ConvertIconToPng(Icon(pictures, pictures.size()), png));
    const QImage image = Decoded(png);
    EXPECT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixelColor(5, 10), QColor(30, 30, 30, 30));
  }
}
