/*
 * Places and draws header and footer pictures. Load decodes bytes into bitmap_ and keeps the
 * alignment. Draw asks BandRect for the target rectangle and stretches the bitmap into it, drawing
 * nothing when the picture is empty or BandRect refuses.
 */
#include "viewer/printing/header_footer.h"

#include <cmath>

#include "platform/core/stream.h"

bool BandRect(int pic_w, int pic_h, int band_w, int band_h, char alignment, TRect& rect) {
  if (pic_w <= 0 || pic_h <= 0 || band_h <= 0) return false;
  const long double ratio = static_cast<long double>(band_h) / pic_h;
  // Picture 200 x 100 in a band 600 x 50: ratio 0.5, scaled width 100. Centred, left = (600 - 100)
  // / 2 = 250, so the rectangle runs from 250 to 350.
  const int scaled = static_cast<int>(std::lround(static_cast<double>(pic_w * ratio)));
  switch (alignment) {
    case '1':
      rect = TRect{0, 0, scaled, band_h};
      return true;
    case '3':
      rect = TRect{band_w - scaled, 0, band_w, band_h};
      return true;
    case '2': {
      const int left = (band_w - scaled) / 2;
      rect = TRect{left, 0, band_w - left, band_h};
      return true;
    }
    default:
      return false;
  }
}

bool TBandPicture::Load(const std::string& bytes, char alignment, std::string& error) {
  // Cleared first, so a failed or empty decode leaves the picture empty and Draw does nothing.
  bitmap_ = TBitmap();
  alignment_ = alignment;
  try {
    TMemoryStream stream(bytes);
    TBitmap b;
    b.LoadFromStream(stream);
    if (b.Empty()) {
      error = "empty picture";
      return false;
    }
    bitmap_ = b;
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

void TBandPicture::Draw(TCanvas& canvas, int band_w, int band_h) const {
  TRect rect;
  if (Empty() || !BandRect(bitmap_.Width(), bitmap_.Height(), band_w, band_h, alignment_, rect)) return;
  canvas.StretchDraw(rect, bitmap_);
}
