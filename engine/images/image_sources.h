// How the document reads a picture it does not have cached: still pictures
// through the GUI layer's picture decoder, animated GIFs through the GIF
// animator once it is installed. Until an animator is installed every GIF is
// read as a still picture of its first frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/images/animated_image.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/image_library.h"

struct TStillPicture {
  TBitmap Bitmap;
  TMask Mask;  // empty when the picture has no transparency
};

// Transparent in: 1 asks for the lower-left pixel's colour to be
// transparent. Out: 2 for a GIF's transparent index, 3 for a PNG's own
// transparency; then the picture's mask is used whatever was asked.
bool LoadStillPicture(const uint8_t* data, size_t size, int& transparent, TStillPicture& out);
bool LoadStillPictureFile(const std::string& path, int& transparent, TStillPicture& out);

// An animated GIF, or nullptr with NotAnimated left true for a GIF of one
// frame (the caller then reads it as a still picture).
using TAnimatedGifMaker =
    std::function<TAnimatedImage*(const uint8_t* data, size_t size, bool& not_animated)>;
void SetAnimatedGifMaker(TAnimatedGifMaker maker);
TAnimatedImage* MakeAnimatedGif(const uint8_t* data, size_t size, bool& not_animated);
TAnimatedImage* MakeAnimatedGifFromFile(const std::string& path, bool& not_animated);
