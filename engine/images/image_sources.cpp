/*
 * Wraps a buffer in a memory stream, or passes a path through, and leaves decoding and the
 * one-frame check to the GIF animator.
 */
#include "engine/images/image_sources.h"

#include "engine/images/gif_animation.h"
#include "platform/core/stream.h"

TAnimatedImage* MakeAnimatedGif(const uint8_t* data, size_t size, bool& not_animated) {
  TMemoryStream stream;
  // A null or empty buffer leaves the stream empty, so the animator gets no bytes.
  if (data && size) stream.WriteBuffer(data, static_cast<int64_t>(size));
  return GifFromStream(stream, not_animated);
}

TAnimatedImage* MakeAnimatedGifFromFile(const std::string& path, bool& not_animated) {
  return GifFromFile(path, not_animated);
}
