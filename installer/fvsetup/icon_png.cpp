#include "installer/fvsetup/icon_png.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

bool ConvertIconToPng(const std::string& ico, std::string& png) {
  QByteArray bytes(ico.data(), static_cast<qsizetype>(ico.size()));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  QImageReader reader(&in, "ico");
  QImage best;
  int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height()) best = image;
  }
  if (best.isNull()) return false;
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!best.save(&buffer, "PNG")) return false;
  png.assign(out.constData(), static_cast<size_t>(out.size()));
  return true;
}
