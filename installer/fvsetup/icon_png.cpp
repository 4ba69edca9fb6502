#include "installer/fvsetup/icon_png.h"

#include <QImage>
#include <QImageReader>
#include <QString>

bool ConvertIconToPng(const std::string& ico, const std::string& png) {
  QImageReader reader(QString::fromLocal8Bit(ico.c_str()), "ico");
  QImage best;
  int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height()) best = image;
  }
  if (best.isNull()) return false;
  return best.save(QString::fromLocal8Bit(png.c_str()), "PNG");
}
