// The PNG reader: arbitrary bytes, read within a bound of pixels. A
// picture read has the size its header gives, within the bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gui/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int64_t kBound = int64_t{1} << 20;
  const QImage image = DecodePng(data, size, kBound);
  if (!image.isNull()) {
    if (size < 24 || static_cast<int64_t>(image.width()) * image.height() > kBound) __builtin_trap();
    const uint32_t width = (uint32_t{data[16]} << 24) | (uint32_t{data[17]} << 16) | (uint32_t{data[18]} << 8) | data[19];
    if (static_cast<uint32_t>(image.width()) != width) __builtin_trap();
  }
  return 0;
}
