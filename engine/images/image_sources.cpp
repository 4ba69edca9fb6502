#include "engine/images/image_sources.h"

#include "platform/core/stream.h"

namespace {
TAnimatedGifMaker& Maker() {
  static TAnimatedGifMaker maker;
  return maker;
}

void Finish(TDecodedPicture& decoded, int& transparent, TStillPicture& out) {
  out.Bitmap = decoded.Bitmap;
  if (!decoded.Mask.Empty()) {
    out.Mask = decoded.Mask;
    if (decoded.Kind == pkGif87 || decoded.Kind == pkGif89) transparent = 2;
    else if (decoded.Kind == pkPng) transparent = 3;
  } else if (transparent == 1) {
    out.Mask = TMask::FromLowerLeft(out.Bitmap);
  }
}
}  // namespace

bool LoadStillPicture(const uint8_t* data, size_t size, int& transparent, TStillPicture& out) {
  TDecodedPicture decoded;
  if (!data || size == 0 || !DecodePicture(data, size, decoded)) return false;
  Finish(decoded, transparent, out);
  return true;
}

bool LoadStillPictureFile(const std::string& path, int& transparent, TStillPicture& out) {
  TDecodedPicture decoded;
  if (!DecodePictureFile(path, decoded)) return false;
  Finish(decoded, transparent, out);
  return true;
}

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
