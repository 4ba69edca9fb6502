// The icon reader of the installer: an icon file of a setup folder (anyone
// may write one) chooses one picture of at most 256 pixels a side, within
// a bounded directory, and only that picture is decoded into the
// launcher's PNG. An input may also be that picture alone, wrapped in an
// icon file here, so that the picture decoding is reached every time.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "installer/core/icon_file.h"
#include "installer/fvsetup/icon_png.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

namespace {

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An icon file of one entry whose picture is the bytes given, so that
// every input reaches the picture's decoding.
std::string IconOf(const std::string& picture) {
  std::string ico;
  Le(ico, 0, 2), Le(ico, 1, 2), Le(ico, 1, 2);
  ico += std::string("\0\0\0\0", 4);
  Le(ico, 1, 2), Le(ico, 32, 2), Le(ico, static_cast<uint32_t>(picture.size()), 4), Le(ico, 22, 4);
  return ico + picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses: an icon file as it comes (even), or the
  // picture of a one-entry icon file (odd).
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string ico = data[0] % 2 == 0 ? rest : IconOf(rest);
  TIconPicture picture;
  if (ChooseIconPicture(ico, picture)) {
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxIconSide || picture.height > kMaxIconSide ||
        picture.bytes.empty() || picture.bytes.size() > ico.size() + 22)
      __builtin_trap();
  }
  std::string png;
  if (ConvertIconToPng(ico, png)) {
    const QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    if (image.isNull() || image.width() > kMaxIconSide || image.height() > kMaxIconSide) __builtin_trap();
  }
  return 0;
}
