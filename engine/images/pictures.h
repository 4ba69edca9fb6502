// The still pictures of the engine: a bitmap and a one-bit mask wrapped as
// TPictureBase so that the image cache and the image objects hold them like
// the animated pictures.
#pragma once

#include "engine/images/picture.h"
#include "platform/gui/bitmap.h"

class TBitmapPicture : public TPictureBase {
 public:
  TBitmapPicture() = default;
  explicit TBitmapPicture(TBitmap bitmap) : Bitmap(std::move(bitmap)) {}
  int Width() const override { return Bitmap.Width(); }
  int Height() const override { return Bitmap.Height(); }
  TBitmap Bitmap;
};

class TMaskPicture : public TPictureBase {
 public:
  TMaskPicture() = default;
  explicit TMaskPicture(TMask mask) : Mask(std::move(mask)) {}
  int Width() const override { return Mask.Width(); }
  int Height() const override { return Mask.Height(); }
  TMask Mask;
};
