// How the document reads an animated GIF it does not have cached: through
// the GIF animator once it is installed. Until an animator is installed
// every GIF is read as a still picture of its first frame (still pictures
// come from the transparent loaders of image_loading.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/images/animated_image.h"

// An animated GIF, or nullptr with NotAnimated left true for a GIF of one
// frame (the caller then reads it as a still picture).
using TAnimatedGifMaker =
    std::function<TAnimatedImage*(const uint8_t* data, size_t size, bool& not_animated)>;
void SetAnimatedGifMaker(TAnimatedGifMaker maker);
TAnimatedImage* MakeAnimatedGif(const uint8_t* data, size_t size, bool& not_animated);
TAnimatedImage* MakeAnimatedGifFromFile(const std::string& path, bool& not_animated);
