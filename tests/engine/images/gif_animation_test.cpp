// Animated GIFs: every frame decoded with its LZW data (wide codes, full
// tables, interlacing), the header fields (delays, disposal, loop counts,
// the canvas widened to its frames), composition by disposal, frame timing
// on the manual timer clock, copies, corrupt and oversized input, and the
// document's hook.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "engine/images/gif_animation.h"
#include "engine/images/image_cache.h"
#include "engine/images/image_sources.h"
#include "engine/images/palette.h"
#include "engine/document/section_list.h"
#include "platform/gui/canvas.h"
#include "platform/gui/gif_codec.h"
#include "platform/gui/graphics_errors.h"
#include "platform/gui/timer.h"
#include "tests/engine/gif_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

using giftest::Frame;
using giftest::Gif;
using giftest::Solid;

// Colours are written as 0xRRGGBB with no alpha byte, so pixels read from a QImage are masked to
// their low 24 bits before they are compared with these constants.
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// With header_only set, the image is read through LoadHeaderFromStream, which counts frames but
// builds no pictures; GetBitmap then returns null and Composed is null. Otherwise every frame is
// decoded.
std::unique_ptr<TGIFImage> Load(const std::string& bytes, bool header_only = false) {
  auto image = std::make_unique<TGIFImage>();
  TMemoryStream stream(bytes);
  if (header_only) image->LoadHeaderFromStream(stream);
  else image->LoadFromStream(stream);
  return image;
}

// Reads the composed picture of the current frame, not a single frame's own bitmap, and drops the
// alpha byte.
QRgb At(const TGIFImage& g, int x, int y) { return g.Composed().pixel(x, y) & 0xFFFFFF; }

uint32_t Rgb(uint32_t c) { return c & 0xFFFFFF; }

// A palette of n distinct colours.
std::vector<uint32_t> Colours(int n) {
  std::vector<uint32_t> t;
  // Red is (i*37)&0xFF, green is (i*91)&0xFF and blue is 255-i. Blue alone differs for each i
  // below 256, so all n entries are distinct. For example, i = 1 gives 0x255BFE.
  for (int i = 0; i < n; ++i) t.push_back(static_cast<uint32_t>((i * 37 & 0xFF) << 16 | (i * 91 & 0xFF) << 8 | (255 - i)));
  return t;
}

// A pseudo-random picture (xorshift), so the LZW table fills and clears.
std::vector<uint8_t> Noise(int w, int h, int colours, uint32_t seed) {
  // The xorshift steps (13, 17, 5) wrap in uint32_t. Each value modulo colours picks a palette
  // index, so every index is below the table size.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  for (auto& p : px) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    p = static_cast<uint8_t>(seed % static_cast<uint32_t>(colours));
  }
  return px;
}

// A three-frame GIF on a 4 x 4 screen: red, then a blue 2 x 2 square at
// (1, 1), then a green pixel at (3, 3).
Gif ThreeFrames(int disposal2, int delay_cs = 10) {
  // The global table maps index 0 to black, 1 to red, 2 to green and 3 to blue. Only the second
  // frame takes disposal2, so the third frame shows what that disposal leaves at (1, 1).
  Gif g;
  g.screen_w = g.screen_h = 4;
  g.global = {0x000000, kRed, kGreen, kBlue};
  Frame a = Solid(0, 0, 4, 4, 1);
  a.delay_cs = delay_cs;
  Frame b = Solid(1, 1, 2, 2, 3);
  b.delay_cs = delay_cs;
  b.disposal = disposal2;
  Frame c = Solid(3, 3, 1, 1, 2);
  c.delay_cs = delay_cs;
  g.frames = {a, b, c};
  return g;
}

// The manual clock drives a 50 ms timer that ticks the picture, as the
// document's animation timer does.
struct Animation {
  // The clock is declared before the timer, so it is constructed first and destroyed after the
  // timer. Each 50 ms tick calls Tick with no window to repaint.
  explicit Animation(TGIFImage& g) : gif(g) {
    timer.SetInterval(50);
    timer.SetOnTimer([this] { gif.Tick(nullptr); });
  }
  ManualTimerClock clock;
  TGIFImage& gif;
  TTimer timer;
};

}  // namespace

// Each case encodes the frame under test first and then a 1 x 1 frame, so the file has two frames.
// Frame(1) is the first frame, because frames are numbered from 1.
TEST(GifDecode, FramesMatchTheirPixels) {
  struct Case {
    const char* name;
    int w, h, colours;
    bool interlaced;
    bool noise;
  } cases[] = {
      {"noise 256 colours fills and clears the table", 120, 90, 256, false, true},
      {"runs of one colour (codes not yet in the table)", 64, 64, 4, false, false},
      {"two colours", 17, 5, 2, false, true},
      {"interlaced, odd height", 13, 11, 16, true, true},
      {"interlaced, one row", 7, 1, 4, true, true},
      {"interlaced, five rows", 3, 5, 4, true, true},
      {"one pixel", 1, 1, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gif g;
    g.screen_w = c.w;
    g.screen_h = c.h;
    g.global = Colours(c.colours);
    Frame f = Solid(0, 0, c.w, c.h, 0);
    // The seed depends on the width, so cases with different sizes get different noise.
    if (c.noise) f.px = Noise(c.w, c.h, c.colours, 12345u + static_cast<uint32_t>(c.w));
    else
      for (size_t i = 0; i < f.px.size(); ++i) f.px[i] = static_cast<uint8_t>((i / 200) % 4);
    f.interlaced = c.interlaced;
    g.frames = {f, Solid(0, 0, 1, 1, 0)};
    auto image = Load(giftest::Encode(g));
    ASSERT_EQ(image->FrameCount, 2);
    const QImage& bits = image->Frame(1).Bitmap.Image();
    int wrong = 0;
    // Every decoded pixel is checked against the global colour of the index it was encoded with,
    // and the count of mismatches must be zero.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (Rgb(bits.pixel(x, y)) != g.global[f.px[static_cast<size_t>(y) * c.w + x]]) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GifDecode, FilesOfAnotherEncoderMatchTheStillDecoder) {
  const std::string dir = std::string(FV_GUI_TEST_DATA) + "/";
  for (const char* name : {"noise.gif", "noise_interlaced.gif", "transparent.gif"}) {
    SCOPED_TRACE(name);
    TMemoryStream stream;
    stream.LoadFromFile(dir + name);
    GifFrame still;
    // The still decoder yields a picture and mask in screen coordinates. The animated frame is
    // therefore compared at its own offset (Left, Top).
    ASSERT_TRUE(DecodeGifFirstFrame(stream.Memory(), static_cast<size_t>(stream.Size()), still));
    auto image = Load(stream.ToString());
    ASSERT_GE(image->FrameCount, 1);
    const TGIFFrame& f = image->Frame(1);
    int wrong = 0;
    for (int y = 0; y < f.Height; ++y)
      for (int x = 0; x < f.Width; ++x) {
        // A pixel counts as clear only if the frame has transparency and its mask marks the pixel.
        // Colours are compared only where both decoders agree that the pixel is opaque.
        bool clear = f.Transparent && f.MaskBitmap.Transparent(x, y);
        if (clear != still.mask.Transparent(f.Left + x, f.Top + y)) ++wrong;
        else if (!clear && Rgb(f.Bitmap.Image().pixel(x, y)) != Rgb(still.image.pixel(f.Left + x, f.Top + y))) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GifDecode, HeaderFields) {
  Gif g;
  g.screen_w = 5;
  g.screen_h = 4;
  g.global = {0, kRed, kGreen, kBlue};
  // Frame d gets disposal d and a delay of d*3 centiseconds, which is read back in milliseconds.
  // Frame 4, for instance, has 9 cs and so 90 ms.
  for (int d = 0; d < 8; ++d) {
    Frame f = Solid(0, 0, 2, 2, 1);
    f.disposal = d;
    f.delay_cs = d * 3;
    g.frames.push_back(f);
  }
  // Transparent index 3 is blue in the global table, which is why TransparentColor comes back as
  // {0, 0, 255}.
  g.frames[2].transparent = 3;
  // A 32-colour local table needs 5 bits. The image's ColorBits follows it rather than the 2 bits
  // of the 4-colour global table.
  g.frames[3].local = Colours(32);
  // A 2 x 2 frame at (6, 3) reaches x = 8 and y = 5, so the 5 x 4 canvas becomes 8 x 5.
  g.frames[4].left = 6;   // beyond the screen: the canvas grows
  g.frames[4].top = 3;
  g.frames[5].gce = false;
  // This is a comment extension with sub-blocks "hello" and " up", 13 bytes in all. It is read as
  // "hello up" on the sixth frame and does not carry over to the seventh.
  g.frames[5].before = std::string("\x21\xFE\x05hello\x03 up\x00", 13);
  auto image = Load(giftest::Encode(g));
  ASSERT_EQ(image->FrameCount, 8);
  // The sixth frame has no graphic control extension, so it gets disposal 0 and delay 0.
  const uint8_t disposal[8] = {0, 1, 2, 3, 2, 0, 2, 2};  // 4..7 act as 2; no GCE means 0
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image->Frame(i).Disposal, disposal[i - 1]);
    EXPECT_EQ(image->Frame(i).Delay, i == 6 ? 0 : (i - 1) * 30);
  }
  EXPECT_TRUE(image->Frame(3).Transparent);
  EXPECT_EQ(image->Frame(3).TransparentIndex, 3);
  EXPECT_EQ(image->Frame(3).TransparentColor, (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_TRUE(image->HasTransparency);
  EXPECT_EQ(image->Frame(4).LocalColorBits, 5);
  EXPECT_EQ(image->ColorBits, 5);
  EXPECT_EQ(image->Frame(6).Comment, "hello up");
  EXPECT_EQ(image->Frame(7).Comment, "");
  EXPECT_EQ(image->Width(), 8);
  EXPECT_EQ(image->Height(), 5);
  EXPECT_TRUE(image->Animated);
  // With no loop block the image plays once, so LoopCount is 1.
  EXPECT_EQ(image->LoopCount, 1);
}

TEST(GifDecode, LoopCountsAndFrameLimit) {
  // A loop block value of 0 is kept as 0, and the timing tests treat it as repeating forever.
  Gif g = ThreeFrames(0);
  EXPECT_EQ(Load(giftest::Encode(g))->LoopCount, 1);
  g.loop = 0;
  EXPECT_EQ(Load(giftest::Encode(g))->LoopCount, 0);
  g.loop = 3;
  EXPECT_EQ(Load(giftest::Encode(g))->LoopCount, 3);
  // Another application block is skipped whole.
  g.after_table = std::string("\x21\xFF\x0BXMP DataXMP\x02zz\x00", 18);
  EXPECT_EQ(Load(giftest::Encode(g))->FrameCount, 3);

  Gif many;
  many.global = {0, kRed};
  // The 300 frames are capped at 256, whether the image is loaded header-only or in full.
  for (int i = 0; i < 300; ++i) many.frames.push_back(Solid(0, 0, 1, 1, static_cast<uint8_t>(i & 1)));
  EXPECT_EQ(Load(giftest::Encode(many), true)->FrameCount, 256);
  EXPECT_EQ(Load(giftest::Encode(many))->FrameCount, 256);
}

TEST(GifCompose, DisposalMethods) {
  struct Case {
    int disposal;
    uint32_t centre_after_third;  // (1, 1) once frame 2 has been left
    bool centre_transparent;
  } cases[] = {
      {0, kBlue, false},  // kept
      {1, kBlue, false},  // kept
      {2, 0x000000, true},  // restored to the background: transparent
      {3, kRed, false},   // restored to what was under it
      {5, 0x000000, true},  // 4..7 act as 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disposal);
    Gif g = ThreeFrames(c.disposal);
    // The third frame is all index 2, so none of its pixels is actually transparent. Setting the
    // index still gives the GIF transparency, so disposal 2 clears (1, 1) to a transparent
    // background instead of black paint.
    g.frames[2].transparent = 0;  // the GIF has transparency, the frames are opaque
    auto image = Load(giftest::Encode(g));
    EXPECT_EQ(At(*image, 1, 1), kRed);
    // SetCurrentFrame composes the frames up to the one given, applying each earlier frame's
    // disposal in turn.
    image->SetCurrentFrame(2);
    EXPECT_EQ(At(*image, 1, 1), kBlue);
    EXPECT_EQ(At(*image, 0, 0), kRed);
    image->SetCurrentFrame(3);
    EXPECT_EQ(At(*image, 1, 1), c.centre_after_third);
    EXPECT_EQ(image->ComposedMask().Transparent(1, 1), c.centre_transparent);
    EXPECT_EQ(At(*image, 3, 3), kGreen);
    EXPECT_FALSE(image->ComposedMask().Transparent(0, 0));
  }
}

TEST(GifCompose, TransparentPixelsKeepWhatIsBeneath) {
  Gif g;
  g.screen_w = 3;
  g.screen_h = 1;
  g.global = {0, kRed, kGreen, kWhite};
  // The first frame covers only x = 0 and 1. The mask at x = 2 therefore stays transparent through
  // both frames.
  Frame a = Solid(0, 0, 2, 1, 1);  // red red, third pixel never covered
  Frame b = Solid(0, 0, 3, 1, 2);
  // Indices 3, 2, 3 make the outer pixels transparent and the middle one green, so red from the
  // first frame shows at x = 0.
  b.px = {3, 2, 3};
  b.transparent = 3;
  g.frames = {a, b};
  auto image = Load(giftest::Encode(g));
  EXPECT_TRUE(image->ComposedMask().Transparent(2, 0));   // nothing there yet
  EXPECT_FALSE(image->ComposedMask().Transparent(0, 0));
  image->SetCurrentFrame(2);
  EXPECT_EQ(At(*image, 0, 0), kRed);
  EXPECT_EQ(At(*image, 1, 0), kGreen);
  EXPECT_TRUE(image->ComposedMask().Transparent(2, 0));
  // Transparent pixels of the frame's own picture are black.
  EXPECT_EQ(Rgb(image->Frame(2).Bitmap.Image().pixel(0, 0)), 0u);
  EXPECT_TRUE(image->Frame(2).MaskBitmap.Transparent(0, 0));

  // Drawn over a white canvas, stretched twice as wide.
  TBitmap canvas_bitmap(6, 2);
  image->SetShown(true);
  // The 3 x 1 picture fills a 6 x 2 canvas, so each source pixel covers a 2 x 2 block. Canvas
  // (0,1) comes from red, (3,0) from green, and (5,1) from the transparent third pixel, which
  // leaves the fresh canvas white.
  image->Draw(canvas_bitmap.Canvas(), nullptr, 2, 6, 0, 0, nullptr);
  canvas_bitmap.Canvas().EndPaint();
  EXPECT_EQ(canvas_bitmap.Pixel(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas_bitmap.Pixel(3, 0), RGB(0, 255, 0));
  EXPECT_EQ(canvas_bitmap.Pixel(5, 1), RGB(255, 255, 255));
  EXPECT_TRUE(image->Drawn);
}

TEST(GifCompose, NothingIsDrawnWhileHidden) {
  auto image = Load(giftest::Encode(ThreeFrames(0)));
  image->SetShown(false);
  TBitmap canvas_bitmap(4, 4);
  // While the image is hidden, Draw paints nothing but still records the width it was asked for.
  image->Draw(canvas_bitmap.Canvas(), nullptr, 4, 4, 0, 0, nullptr);
  canvas_bitmap.Canvas().EndPaint();
  EXPECT_EQ(canvas_bitmap.Pixel(1, 1), clWhite);
  EXPECT_EQ(image->LastWidth, 4);
}

TEST(GifTiming, FramesAdvanceByTheirDelaysOnTheTimer) {
  // Each frame is 200 ms and the timer ticks every 50 ms. At 200 ms the due tick is consumed by
  // SkipNextTick, so frame 2 appears only at 400 ms and frame 3 at 600 ms.
  auto image = Load(giftest::Encode(ThreeFrames(0, 20)));  // 200 ms a frame
  Animation run(*image);
  image->SetAnimate(true);
  run.clock.Advance(150);
  EXPECT_EQ(image->FrameIndex, 1);
  run.clock.Advance(50);  // 200 ms: the first due tick after reading is skipped
  EXPECT_EQ(image->FrameIndex, 1);
  run.clock.Advance(150);
  EXPECT_EQ(image->FrameIndex, 1);
  run.clock.Advance(50);  // 400 ms
  EXPECT_EQ(image->FrameIndex, 2);
  run.clock.Advance(200);
  EXPECT_EQ(image->FrameIndex, 3);
  // No loop block: plays once and stays on its last frame.
  run.clock.Advance(2000);
  EXPECT_EQ(image->FrameIndex, 3);
  EXPECT_FALSE(image->Animating);
}

TEST(GifTiming, LoopCounts) {
  struct Case {
    int loop;      // -1: no loop block
    int passes;    // complete plays before it stops; 0 = forever
  } cases[] = {{-1, 1}, {3, 3}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    Gif g = ThreeFrames(0, 10);
    g.loop = c.loop;
    auto image = Load(giftest::Encode(g));
    // Clearing SkipNextTick lets the first due tick advance, so the number of passes is exact.
    image->SkipNextTick = false;
    Animation run(*image);
    image->SetAnimate(true);
    int wraps = 0, last = image->FrameIndex;
    // The loop covers 10 s in 100 ms steps, and a pass lasts 300 ms. A drop in FrameIndex marks a
    // return to the first frame, so three plays give two wraps, while endless play gives about 33.
    for (int i = 0; i < 100; ++i) {
      run.clock.Advance(100);
      if (image->FrameIndex < last) ++wraps;
      last = image->FrameIndex;
    }
    if (c.passes == 0) {
      EXPECT_TRUE(image->Animating);
      EXPECT_GT(wraps, 20);
    } else {
      EXPECT_FALSE(image->Animating);
      EXPECT_EQ(wraps, c.passes - 1);
      EXPECT_EQ(image->FrameIndex, 3);
    }
  }
}

TEST(GifTiming, ZeroDelaysAndSpeed) {
  // Zero delays: an interval of 1 ms, so every 50 ms tick advances.
  Gif g = ThreeFrames(0, 0);
  g.loop = 0;
  auto image = Load(giftest::Encode(g));
  // The skip is cleared so the very first 50 ms tick already moves from frame 1 to frame 2.
  image->SkipNextTick = false;
  Animation run(*image);
  image->SetAnimate(true);
  run.clock.Advance(50);
  EXPECT_EQ(image->FrameIndex, 2);
  run.clock.Advance(50);
  EXPECT_EQ(image->FrameIndex, 3);
  EXPECT_EQ(image->CurrentInterval, 1);

  // Speed 200: a 400 ms delay shows for 200 ms.
  auto fast = Load(giftest::Encode(ThreeFrames(0, 40)));
  fast->SkipNextTick = false;
  // At 200 percent the 400 ms delay becomes 200 ms. The image is still on frame 1 at 150 ms and
  // reaches frame 2 at 200 ms.
  fast->SpeedPercent = 200;
  Animation run2(*fast);
  fast->SetAnimate(true);
  run2.clock.Advance(150);
  EXPECT_EQ(fast->FrameIndex, 1);
  run2.clock.Advance(50);
  EXPECT_EQ(fast->FrameIndex, 2);
  // A speed of 0 cannot divide by zero: the interval falls to 1 ms.
  fast->SpeedPercent = 0;
  // With the speed at 0, the interval falls to 1 ms and the next 50 ms tick advances the image.
  run2.clock.Advance(250);
  EXPECT_EQ(fast->FrameIndex, 3);
}

TEST(GifTiming, TickAsksItsWindowToRepaintWhereItWasDrawn) {
  // The window records each repaint request and requires erase to be set.
  struct Window : TObject, TRepaintTarget {
    std::vector<TRect> rects;
    void InvalidateRect(const TRect& r, bool erase) override {
      EXPECT_TRUE(erase);
      rects.push_back(r);
    }
  } window;
  auto image = Load(giftest::Encode(ThreeFrames(0, 10)));
  image->SkipNextTick = false;
  TBitmap canvas_bitmap(40, 40);
  // The image is drawn 8 x 8 at left 10 and top 20, and the tick must invalidate exactly that
  // rectangle, (10, 20)-(18, 28).
  image->Draw(canvas_bitmap.Canvas(), nullptr, 8, 8, 20, 10, nullptr);
  // There is no timer here. The clock is moved past the 100 ms delay and Tick is called by hand
  // with the window.
  ManualTimerClock clock;
  image->SetAnimate(true);
  clock.Advance(100);
  image->Tick(&window);
  ASSERT_EQ(window.rects.size(), 1u);
  EXPECT_EQ(window.rects[0].Left, 10);
  EXPECT_EQ(window.rects[0].Top, 20);
  EXPECT_EQ(window.rects[0].Right, 18);
  EXPECT_EQ(window.rects[0].Bottom, 28);
}

TEST(GifCopy, SharesFramesKeepsItsOwnState) {
  auto source = Load(giftest::Encode(ThreeFrames(2, 10)));
  source->SetCurrentFrame(3);
  // The copy shares the source's frames but starts on frame 1 with SkipNextTick cleared. Moving
  // the copy therefore leaves the source on frame 3.
  TGIFImage copy(*source);
  EXPECT_TRUE(copy.IsCopy);
  EXPECT_EQ(copy.FrameIndex, 1);
  EXPECT_EQ(copy.FrameCount, 3);
  EXPECT_FALSE(copy.SkipNextTick);
  EXPECT_EQ(At(copy, 1, 1), kRed);
  EXPECT_EQ(&copy.Frame(2), &source->Frame(2));  // frames are shared
  copy.SetCurrentFrame(2);
  EXPECT_EQ(At(copy, 1, 1), kBlue);
  EXPECT_EQ(source->FrameIndex, 3);
  // The copy advances on its first due tick.
  ManualTimerClock clock;
  copy.SetAnimate(true);
  // A single due tick moves the copy from frame 2 to frame 3, because a copy skips no tick.
  clock.Advance(100);
  copy.Tick(nullptr);
  EXPECT_EQ(copy.FrameIndex, 3);
}

TEST(GifCopy, PrintPictures) {
  Gif g = ThreeFrames(0);
  auto opaque = Load(giftest::Encode(g));
  // GetBitmap gives the composed picture. An opaque GIF has no mask, and a header-only load has no
  // bitmap at all.
  ASSERT_NE(opaque->GetBitmap(), nullptr);
  EXPECT_EQ(opaque->GetBitmap()->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(opaque->GetMaskBitmap(), nullptr);
  EXPECT_EQ(Load(giftest::Encode(g), true)->GetBitmap(), nullptr);
  // Index 1 fills the whole first 4 x 4 frame, so making it transparent clears (2, 2).
  g.frames[0].transparent = 1;
  auto clear = Load(giftest::Encode(g));
  ASSERT_NE(clear->GetMaskBitmap(), nullptr);
  EXPECT_TRUE(clear->GetMaskBitmap()->Transparent(2, 2));
}

TEST(GifCorrupt, BadInputNeverBreaksTheReader) {
  std::string good = giftest::Encode(ThreeFrames(3));
  // Not a GIF: the load raises.
  EXPECT_THROW(Load("PNG not a gif at all"), EInvalidGraphic);
  EXPECT_THROW(Load("GIF89a"), EInvalidGraphic);
  // Every truncation reads without fault and keeps at most the frames there.
  for (size_t n = 13; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    auto image = Load(good.substr(0, n));
    EXPECT_LE(image->FrameCount, 3);
    for (int i = 1; i <= image->FrameCount; ++i) image->SetCurrentFrame(i);
  }
  // LZW data of bad codes and impossible code sizes.
  struct Case {
    const char* name;
    std::string lzw;  // from the minimum code size byte
  } cases[] = {
      {"code size 0", std::string("\x00\x02\xFF\xFF\x00", 5)},
      {"code size 12", std::string("\x0C\x02\xFF\xFF\x00", 5)},
      {"code size 255", std::string("\xFF\x02\xFF\xFF\x00", 5)},
      {"codes past the table", std::string("\x02\x04\xFF\xFF\xFF\xFF\x00", 7)},
      {"no clear, only end", std::string("\x02\x01\x05\x00", 4)},
      {"block longer than the data", std::string("\x02\xF0\x01\x02", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is a hand-built 4 x 4 GIF with a global table. It holds two 4 x 4 image descriptors
    // at (0, 0), each followed by the case's LZW bytes.
    std::string gif = "GIF89a";
    giftest::Put16(gif, 4);
    giftest::Put16(gif, 4);
    gif += std::string("\x81\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 15);
    for (int k = 0; k < 2; ++k) gif += std::string("\x2C\x00\x00\x00\x00\x04\x00\x04\x00\x00", 10) + c.lzw;
    auto image = Load(gif);
    // At least one frame survives, and composing frame 2 must not fault, whatever count was read.
    EXPECT_GE(image->FrameCount, 1);
    image->SetCurrentFrame(2);
  }
}

TEST(GifCorrupt, OversizedPicturesAreRefusedOrCut) {
  // A logical screen of 65535 x 65535 is refused outright.
  Gif huge = ThreeFrames(0);
  huge.screen_w = huge.screen_h = 65535;
  EXPECT_THROW(Load(giftest::Encode(huge)), EInvalidGraphic);

  // The limits are global state. They are saved here and restored at the end, so later tests see
  // the defaults.
  TGifLimits saved = GifLimits();
  TGifLimits small;
  small.MaxCanvasPixels = 100;
  small.MaxFramePixels = 40;
  SetGifLimits(small);
  // A frame far outside the screen would widen the canvas past the limit:
  // the parse ends before it.
  Gif wide = ThreeFrames(0);
  // A frame at x = 60000 would push the canvas far past 100 pixels. Parsing stops before it,
  // leaving two frames and the original width of 4.
  wide.frames[2].left = 60000;
  auto cut = Load(giftest::Encode(wide));
  EXPECT_EQ(cut->FrameCount, 2);
  EXPECT_EQ(cut->Width(), 4);
  // Frames past the total pixel budget are dropped (16 + 4 + 1 fit; 3 more
  // 16-pixel frames only once).
  Gif many = ThreeFrames(0);
  // The budget is 40 pixels. The first three frames take 16 + 4 + 1 = 21, the next 16 makes 37,
  // and another 16 would make 53, so 4 frames are kept. A header-only load counts all 6.
  for (int i = 0; i < 3; ++i) many.frames.push_back(Solid(0, 0, 4, 4, 2));
  EXPECT_EQ(Load(giftest::Encode(many))->FrameCount, 4);
  EXPECT_EQ(Load(giftest::Encode(many), true)->FrameCount, 6);  // counting allocates nothing
  SetGifLimits(saved);
}

TEST(GifFromStreamTest, OnlyMultiFrameGifsAnimate) {
  bool not_animated = false;
  Gif one;
  one.frames = {Solid(0, 0, 1, 1, 1)};
  TMemoryStream single(giftest::Encode(one));
  // A single-frame GIF and junk both yield null with not_animated set.
  EXPECT_EQ(GifFromStream(single, not_animated), nullptr);
  EXPECT_TRUE(not_animated);

  TMemoryStream junk(std::string("GIF89a-but-nothing"));
  EXPECT_EQ(GifFromStream(junk, not_animated), nullptr);
  EXPECT_TRUE(not_animated);

  TMemoryStream three(giftest::Encode(ThreeFrames(0)));
  // A stream left at position 5 still yields all three frames. The image comes back not shown, not
  // animating and fully loaded.
  three.SetPosition(5);
  std::unique_ptr<TGIFImage> image(GifFromStream(three, not_animated));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(not_animated);
  EXPECT_FALSE(image->Shown);
  EXPECT_FALSE(image->Animating);
  EXPECT_FALSE(image->HeaderOnly);
  EXPECT_EQ(image->FrameCount, 3);
  EXPECT_EQ(At(*image, 0, 0), kRed);

  EXPECT_EQ(GifFromFile("/nonexistent/anim.gif", not_animated), nullptr);
  EXPECT_TRUE(not_animated);

  TestTempDir dir;
  std::string path = dir.Path() + "/anim.gif";
  TMemoryStream(giftest::Encode(ThreeFrames(0))).SaveToFile(path);
  std::unique_ptr<TGIFImage> from_file(GifFromFile(path, not_animated));
  ASSERT_NE(from_file, nullptr);
  EXPECT_EQ(from_file->FrameCount, 3);
  TGIFImage header;
  header.LoadHeaderFromFile(path);
  EXPECT_TRUE(header.HeaderOnly);
  EXPECT_EQ(header.FrameCount, 3);
  EXPECT_EQ(header.Composed().isNull(), true);  // counting makes no pictures
}

TEST(GifFromStreamTest, TheDocumentReadsAnimatedGifs) {
  std::string bytes = giftest::Encode(ThreeFrames(0));
  TSectionList doc(nullptr, nullptr);
  TMemoryStream stream(bytes);
  // The hook hands the document this stream. FetchImage must return it decoded as a TGIFImage and
  // list it under its name in the document's images.
  doc.GetImage = [&](TObject*, const std::string&, TMemoryStream*& out) { out = &stream; };
  int transparent = 0;
  bool from_cache = false;
  TMaskPicture* mask = nullptr;
  TPictureBase* picture = doc.FetchImage("hook-test-anim.gif", transparent, from_cache, mask);
  auto* gif = dynamic_cast<TGIFImage*>(picture);
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->FrameCount, 3);
  EXPECT_EQ(gif->Width(), 4);
  EXPECT_GE(doc.Images().IndexOf("hook-test-anim.gif"), 0);
}

TEST(GifPalette, FramesTakePaletteColoursOnPaletteScreens) {
  Gif g = ThreeFrames(0);
  g.global = {0, 0x123456, kGreen, kBlue};
  // At 8-bit depth, frame colours are mapped to the nearest entry of the colour palette when
  // loaded. 0x123456 is not in that palette, so the shown colour differs. A load at 24 bits keeps
  // the exact colour.
  SetScreenDepth(8);
  auto image = Load(giftest::Encode(g));
  SetScreenDepth(24);
  TPaletteEntries palette = MakeColorPalette(SystemPaletteEntries());
  TColor shown = palette[GetNearestPaletteIndex(palette, RGB(0x12, 0x34, 0x56))];
  QRgb px = image->Frame(1).Bitmap.Image().pixel(0, 0);
  EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), shown);
  EXPECT_NE(shown, RGB(0x12, 0x34, 0x56));
  auto true_colour = Load(giftest::Encode(g));
  EXPECT_EQ(At(*true_colour, 0, 0), 0x123456u);
}
