// How the document reads an animated GIF it does not have cached: through
// the engine's GIF animator (gif_animation.h). A GIF of one frame is left
// to the still-picture loaders of image_loading.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/images/animated_image.h"

// An animated GIF, or nullptr with NotAnimated left true for a GIF of one
// frame (the caller then reads it as a still picture).
TAnimatedImage* MakeAnimatedGif(const uint8_t* data, size_t size, bool& not_animated);
TAnimatedImage* MakeAnimatedGifFromFile(const std::string& path, bool& not_animated);
