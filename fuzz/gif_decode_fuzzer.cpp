// Feeds arbitrary bytes to the engine's GIF reader: counting frames, full
// decoding, stepping through every frame with its disposal, animating on a
// manual clock, copying and drawing; and to the GIF and PNG transparency
// scans and the transparent stream loader. Nothing may crash, read out of
// bounds, leak or hang; the only failure allowed is EInvalidGraphic for
// bytes that are no GIF.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/images/gif_animation.h"
#include "engine/images/image_loading.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/graphics_errors.h"
#include "platform/gui/timer.h"

namespace {

// Never torn down: the fuzzer exits from inside its driver.
QGuiApplication* g_app = nullptr;
TBitmap* g_bitmap = nullptr;

void Animate(TGIFImage& gif) {
  for (int i = 0; i <= gif.FrameCount + 1; ++i) gif.SetCurrentFrame(i);
  gif.SetCurrentFrame(1);
  ManualTimerClock clock;
  gif.SetAnimate(true);
  for (int i = 0; i < 8; ++i) {
    clock.Advance(250);
    gif.Tick(nullptr);
  }
  gif.Draw(g_bitmap->Canvas(), nullptr, 20, 30, 2, 3, nullptr);
  gif.GetBitmap();
  gif.GetMaskBitmap();
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  g_app = new QGuiApplication(*argc, *argv);
  g_bitmap = new TBitmap(40, 30);
  // Smaller ceilings than the program's keep each run quick; the paths
  // that refuse and cut are the same.
  TGifLimits limits;
  limits.MaxCanvasPixels = 1 << 20;
  limits.MaxFramePixels = 4 << 20;
  SetGifLimits(limits);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    TGIFImage header;
    TMemoryStream stream(bytes);
    try {
      header.LoadHeaderFromStream(stream);
    } catch (const EInvalidGraphic&) {
    }
  }
  {
    auto gif = std::make_unique<TGIFImage>();
    TMemoryStream stream(bytes);
    try {
      gif->LoadFromStream(stream);
      Animate(*gif);
      TGIFImage copy(*gif);
      Animate(copy);
    } catch (const EInvalidGraphic&) {
    }
  }
  {
    TMemoryStream stream(bytes);
    TColor color;
    GetGifTransparency(stream, color);
    GetPngTransparency(stream, color);
    int kind = size > 0 ? data[0] % 2 : 0;
    std::unique_ptr<TMask> mask;
    LoadTransparentImageStream(&stream, kind, mask);
  }
  return 0;
}
