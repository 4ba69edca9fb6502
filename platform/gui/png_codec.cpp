#include "platform/gui/png_codec.h"

#include "platform/gui/picture_image.h"
#include "platform/pictures/png_reader.h"

QImage DecodePng(const uint8_t* data, size_t size, int64_t max_pixels) {
  TPictureRows rows;
  if (!ReadPng(data, size, rows, max_pixels)) return {};
  return ImageOfRows(rows);
}
