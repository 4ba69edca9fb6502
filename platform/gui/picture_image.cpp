/*
 * Copies TPictureRows into a QImage row by row. A palette picture becomes one index byte per
 * pixel, with its palette as the colour table; other pictures become four bytes per pixel.
 */
#include "platform/gui/picture_image.h"

#include <cstring>

QImage ImageOfRows(const TPictureRows& rows) {
  const int width = static_cast<int>(rows.width), height = static_cast<int>(rows.height);
  if (rows.Indexed()) {
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    for (const TRgba& c : rows.palette) table.push_back(qRgba(c.r, c.g, c.b, c.a));
    image.setColorTable(table);
    // The copy goes one row at a time because QImage scan lines may be padded wider than
    // rows.width bytes.
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), rows.Row(static_cast<uint32_t>(y)), rows.width);
    return image;
  }
  QImage image(width, height, rows.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rows.Row(static_cast<uint32_t>(y));
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Each source pixel is four bytes: red, green, blue, alpha.
    for (int x = 0; x < width; ++x, p += 4) line[x] = qRgba(p[0], p[1], p[2], p[3]);
  }
  return image;
}
