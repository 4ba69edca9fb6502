// The JPEG reader: arbitrary bytes, read within a bound of pixels and of
// scans. No scan is begun past the first one over the bound, and a picture
// read has RGBA rows for the size it gives, within the bound.
#include <cstdint>
#include <cstdlib>

#include "platform/pictures/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int64_t kBound = int64_t{1} << 20;
  TPictureRows rows;
  TReadWork work;
  const bool read = ReadJpeg(data, size, rows, kBound, &work);
  if (work.scans > kMaxJpegScans + 1) __builtin_trap();
  if (read && (rows.Indexed() || static_cast<int64_t>(rows.width) * rows.height > kBound ||
               rows.pixels.size() != rows.RowBytes() * rows.height))
    __builtin_trap();
  return 0;
}
