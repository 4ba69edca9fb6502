#include "installer/fvsetup/icon_png.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "installer/core/icon_file.h"
#include "platform/gui/png_codec.h"

bool ConvertIconToPng(const std::string& ico, std::string& png) {
  // One picture of bounded size, whatever the file lists.
  TIconPicture picture;
  if (!ChooseIconPicture(ico, picture)) return false;
  QImage image;
  if (picture.png) {
    // Within the rows its header declares: image data that runs on past
    // them is not inflated.
    image = DecodePng(reinterpret_cast<const uint8_t*>(picture.bytes.data()), picture.bytes.size(),
                      int64_t{kMaxIconSide} * kMaxIconSide);
  } else {
    QByteArray bytes(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "ico");
    reader.setAllocationLimit(1);  // megabytes: 256 x 256 pixels take a quarter
    image = reader.read();
  }
  if (image.isNull() || image.width() > kMaxIconSide || image.height() > kMaxIconSide) return false;
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  png.assign(out.constData(), static_cast<size_t>(out.size()));
  return true;
}
