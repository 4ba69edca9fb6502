// The publication's header and footer pictures on printed pages. Each
// picture is scaled to the height of its band (keeping its proportions) and
// placed by its alignment setting: '1' left, '2' centre, '3' right; any other
// alignment draws nothing. The pictures are decoded once before a print job,
// so a bad one is known (and left out) before the first page.
#pragma once

#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/geometry.h"

// Where a picture of pic_w x pic_h goes in a band of band_w x band_h: false
// for an unknown alignment or an empty picture.
bool BandRect(int pic_w, int pic_h, int band_w, int band_h, char alignment, TRect& rect);

// One decoded band picture with its alignment.
class TBandPicture {
 public:
  // Decodes bytes (a bitmap); false, with the decoder's message in error,
  // when they are not a picture. The picture is empty then.
  bool Load(const std::string& bytes, char alignment, std::string& error);
  bool Empty() const { return bitmap_.Empty(); }
  void Clear() { bitmap_ = TBitmap(); }
  // Stretches the picture into its place in the band (origin set by the caller).
  void Draw(TCanvas& canvas, int band_w, int band_h) const;

 private:
  TBitmap bitmap_;
  char alignment_ = 0;
};
