// Test helper: the bytes of a bitmap file of one colour, as the GUI layer's
// TBitmap writes it.
#pragma once

#include <string>

#include <QColor>
#include <QImage>

#include "platform/core/stream.h"
#include "platform/gui/bitmap.h"

inline std::string BmpBytes(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  TBitmap b(image);
  TMemoryStream s;
  b.SaveToStream(s);
  return s.ToString();
}
