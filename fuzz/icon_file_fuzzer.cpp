// The icon reader of the installer: an icon file of a setup folder (anyone
// may write one) chooses one picture of at most 256 pixels a side, within
// a bounded directory, and only that picture is decoded into the
// launcher's PNG.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string ico(reinterpret_cast<const char*>(data), size);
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
