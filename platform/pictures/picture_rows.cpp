/*
 * Expands a palette picture in place into RGBA rows, four bytes per index, setting alpha when any
 * resulting colour is less than opaque.
 */
#include "platform/pictures/picture_rows.h"

void ResolvePalette(TPictureRows& picture) {
  if (!picture.Indexed()) return;
  std::vector<uint8_t> rgba(picture.pixels.size() * 4);
  bool alpha = false;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t index = picture.pixels[i];
    // An index past the palette gives opaque black.
    const TRgba c = index < picture.palette.size() ? picture.palette[index] : TRgba{};
    rgba[4 * i] = c.r;
    rgba[4 * i + 1] = c.g;
    rgba[4 * i + 2] = c.b;
    rgba[4 * i + 3] = c.a;
    alpha = alpha || c.a < 255;
  }
  picture.pixels = std::move(rgba);
  picture.palette.clear();
  picture.alpha = alpha;
}
