// Feeds arbitrary bytes to the picture decoders (BMP, GIF, PNG, JPEG).
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>

#include "platform/gui/image_library.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDecodedPicture pic;
  // The kind byte lets one input reach every decoder, whatever its head.
  if (size > 0) {
    TPictureKind kinds[] = {pkUnknown, pkBmp, pkGif89, pkPng, pkJpeg};
    DecodePicture(data + 1, size - 1, pic, kinds[data[0] % 5]);
  }
  return 0;
}
