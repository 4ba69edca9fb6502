// Times picture decoding as the programs decode pictures, beside Qt's own
// PNG reader:
//  - a 256 x 256 PNG whose image data runs on past its rows with M
//    megabytes of zeros (default 1024), as a hostile page or icon gives it;
//  - an ordinary 1000 x 1000 PNG of many colours.
//   picture_bench [--mb M]
// Prints one line per measure with the time in seconds.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include "platform/gui/image_library.h"
#include "tests/support/png_bytes.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Time(const char* what, const std::string& png) {
  auto t0 = std::chrono::steady_clock::now();
  TDecodedPicture picture;
  const bool ours = DecodePicture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture);
  std::printf("%s, %zu bytes: %.3f s (%s)\n", what, png.size(), Seconds(t0), ours ? "decoded" : "refused");
  t0 = std::chrono::steady_clock::now();
  QByteArray bytes(png.data(), static_cast<qsizetype>(png.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const bool qt = !QImageReader(&buffer, "png").read().isNull();
  std::printf("%s, Qt's reader: %.3f s (%s)\n", what, Seconds(t0), qt ? "decoded" : "refused");
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  int mb = 1024;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--mb") == 0) mb = std::atoi(argv[i + 1]);

  // The rows in a block that is not the last, then zeros coded by zlib.
  std::string rows;
  for (int y = 0; y < 256; ++y) rows += std::string(1, '\0') + std::string(256 * 3, static_cast<char>(y));
  const QByteArray zeros = qCompress(QByteArray(qsizetype{mb} << 20, '\0'), 9);
  // qCompress gives a length of 4 bytes, then the zlib stream: its raw
  // deflate data follows the rows.
  const std::string deflate(zeros.constData() + 6, static_cast<size_t>(zeros.size() - 10));
  Time("256 x 256 PNG running on past its rows",
       pngtest::File(pngtest::Header(256, 256, 8, 2), pngtest::StoredZlib(rows, false) + deflate));

  QImage photo(1000, 1000, QImage::Format_RGB32);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) photo.setPixel(x, y, qRgb((x * y) & 255, (x + 3 * y) & 255, (x ^ y) & 255));
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  photo.save(&out, "PNG");
  Time("1000 x 1000 PNG", std::string(png.constData(), static_cast<size_t>(png.size())));
  return 0;
}
