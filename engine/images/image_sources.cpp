#include "engine/images/image_sources.h"

#include "platform/core/stream.h"

namespace {
TAnimatedGifMaker& Maker() {
  static TAnimatedGifMaker maker;
  return maker;
}

}  // namespace

void SetAnimatedGifMaker(TAnimatedGifMaker maker) { Maker() = std::move(maker); }

TAnimatedImage* MakeAnimatedGif(const uint8_t* data, size_t size, bool& not_animated) {
  not_animated = true;
  if (!Maker()) return nullptr;
  return Maker()(data, size, not_animated);
}

TAnimatedImage* MakeAnimatedGifFromFile(const std::string& path, bool& not_animated) {
  not_animated = true;
  if (!Maker()) return nullptr;
  try {
    TMemoryStream stream;
    stream.LoadFromFile(path);
    return Maker()(stream.Memory(), static_cast<size_t>(stream.Size()), not_animated);
  } catch (const EStreamError&) {
    return nullptr;
  } catch (const EInOutError&) {
    return nullptr;
  }
}
