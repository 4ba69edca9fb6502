// Test helper: a QImage encoded in a file format by Qt, as bytes.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

inline std::string EncodeImage(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, format));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
