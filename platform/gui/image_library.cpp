/*
 * Turns the bytes of a BMP, GIF, PNG or JPEG picture into a TDecodedPicture. GetImageType picks
 * the kind from the first bytes, and DecodePicture hands the bytes to the matching decoder.
 * FromImage then turns the QImage that the PNG or JPEG reader returns into an opaque RGB32 bitmap,
 * with a mask for the pixels whose alpha is not full. DecodePictureFile and GetImageFileType read
 * the file first and turn any Exception into a failure result.
 */
#include "platform/gui/image_library.h"

#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/gui/bmp_codec.h"
#include "platform/gui/gif_codec.h"
#include "platform/gui/png_codec.h"

namespace {

// The most pixels a JPEG picture may have, as for PNG.
constexpr int64_t kMaxPixels = kMaxPngPixels;

// Qt's JPEG reader.
QImage ReadJpeg(const uint8_t* data, size_t size) {
  // fromRawData does not copy, so the buffer reads the caller's memory directly, and data must
  // stay valid until read returns.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoTransform(false);
  QSize dims = reader.size();
  // Only the header is read here, so a picture with more than kMaxPixels pixels is refused before
  // its pixels are allocated; a size the reader cannot tell still goes on to read.
  if (dims.isValid() && static_cast<int64_t>(dims.width()) * dims.height() > kMaxPixels) return {};
  return reader.read();
}

// A decoded PNG or JPEG picture as a bitmap, with the colours of
// transparent pixels kept.
bool FromImage(const QImage& img, TDecodedPicture& out) {
  if (img.isNull()) return false;
  bool partial = false;  // some colour of the table is neither opaque nor clear
  // A table entry with alpha 100 sends the picture to the alpha branch, which keeps its coverage;
  // a table holding only alphas 0 and 255 takes the palette branch.
  for (QRgb c : img.colorTable()) partial = partial || (qAlpha(c) > 0 && qAlpha(c) < 255);
  if (img.colorCount() > 0 && !partial) {
    // Palette picture: colours straight from the table, alpha only for the mask.
    QList<QRgb> table = img.colorTable();
    QImage rgb(img.size(), QImage::Format_RGB32);
    TMask mask(img.width(), img.height());
    bool any = false;
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        int i = img.pixelIndex(x, y);
        QRgb c = i >= 0 && i < table.size() ? table[i] : qRgb(0, 0, 0);
        // Alpha is forced to 255, so the bitmap keeps the file's colour even for a clear pixel,
        // and the clear state lives only in the mask.
        line[x] = c | 0xFF000000u;
        // Alpha 127 sets a mask bit, while alpha 128 stays opaque.
        if (qAlpha(c) < 128) {
          mask.SetTransparent(x, y, true);
          any = true;
        }
      }
    }
    out.Bitmap = TBitmap(rgb);
    // An all-opaque palette picture gets an empty mask, which means no transparency.
    out.Mask = any ? mask : TMask();
    return true;
  }
  if (img.hasAlphaChannel() || partial) {
    // The mask's bits hold the wholly clear pixels and its coverage the
    // partly clear ones, which are blended with what lies behind them.
    QImage straight = img.convertToFormat(QImage::Format_ARGB32);
    TMask mask(straight.width(), straight.height());
    QImage rgb(straight.size(), QImage::Format_RGB32);
    bool any = false;
    for (int y = 0; y < straight.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
      auto* d = reinterpret_cast<QRgb*>(rgb.scanLine(y));
      for (int x = 0; x < straight.width(); ++x) {
        d[x] = s[x] | 0xFF000000u;
        int a = qAlpha(s[x]);
        if (a < 255) {
          mask.SetAlpha(x, y, a);
          any = true;
        }
      }
    }
    out.Mask = any ? mask : TMask();
    out.Bitmap = TBitmap(rgb);
    return true;
  }
  // With no colour table and no alpha channel, the image becomes the bitmap as it is, and there is
  // no mask.
  out.Bitmap = TBitmap(img);
  out.Mask = TMask();
  return true;
}

}  // namespace

TPictureKind GetImageType(const uint8_t* d, size_t n) {
  if (!d) return pkUnknown;
  // "GIF89a" gives pkGif89; every other byte after "GIF8", or a buffer only 4 bytes long, gives
  // pkGif87.
  if (n >= 4 && std::memcmp(d, "GIF8", 4) == 0) return n >= 5 && d[4] == '9' ? pkGif89 : pkGif87;
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return pkBmp;
  // These are the first four bytes of the PNG signature; the next test checks the JPEG
  // start-of-image marker.
  if (n >= 4 && d[0] == 0x89 && d[1] == 0x50 && d[2] == 0x4E && d[3] == 0x47) return pkPng;
  if (n >= 2 && d[0] == 0xFF && d[1] == 0xD8) return pkJpeg;
  return pkUnknown;
}

TPictureKind GetImageFileType(const std::string& path) {
  try {
    TFileStream f(path, fmOpenRead | fmShareDenyWrite);
    uint8_t head[11] = {};
    int64_t got = f.Read(head, sizeof head);
    // Only the bytes actually read are passed on, so for a short file the zero filling of head is
    // never taken as part of a signature.
    return GetImageType(head, static_cast<size_t>(got));
  } catch (const Exception&) {
    return pkUnknown;
  }
}

bool DecodePicture(const uint8_t* data, size_t size, TDecodedPicture& out, TPictureKind kind) {
  if (!data || size == 0) return false;
  // An explicit kind skips the sniffing and goes straight to that decoder; out.Kind records the
  // kind used even when decoding then fails.
  if (kind == pkUnknown) kind = GetImageType(data, size);
  out.Kind = kind;
  switch (kind) {
    case pkBmp: {
      QImage img = DecodeBmp(data, size);
      if (img.isNull()) return false;
      out.Bitmap = TBitmap(img);
      out.Mask = TMask();
      return true;
    }
    case pkGif87:
    case pkGif89: {
      GifFrame frame;
      if (!DecodeGifFirstFrame(data, size, frame)) return false;
      out.Bitmap = TBitmap(frame.image);
      // The frame's mask is used only when the GIF declares a transparent index; otherwise the
      // picture has no mask.
      out.Mask = frame.transparent ? frame.mask : TMask();
      return true;
    }
    case pkPng: return FromImage(DecodePng(data, size), out);
    case pkJpeg: return FromImage(ReadJpeg(data, size), out);
    default: return false;
  }
}

bool DecodePictureFile(const std::string& path, TDecodedPicture& out, TPictureKind kind) {
  try {
    TMemoryStream m;
    m.LoadFromFile(path);
    // The whole file is loaded into memory first; a failed open or read throws and ends as false.
    return DecodePicture(m.Memory(), static_cast<size_t>(m.Size()), out, kind);
  } catch (const Exception&) {
    return false;
  }
}
