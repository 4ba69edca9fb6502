// The engine's palette and start-up: the 256 colours for palette screens,
// the depths that make a palette, the stock pictures, the hand cursor and
// the animated GIF reader, which needs no start-up.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPixmap>

#include <set>

#include "engine/images/engine_startup.h"
#include "engine/images/gif_animation.h"
#include "engine/images/image_sources.h"
#include "engine/images/palette.h"
#include "platform/gui/screen.h"
#include "tests/engine/gif_test_util.h"

TEST(EnginePalette, Layout) {
  TPaletteEntries system = SystemPaletteEntries();
  TPaletteEntries p = MakeColorPalette(system);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], system[i]) << i;
  for (int i = 249; i < 256; ++i) EXPECT_EQ(p[i], system[i]) << i;
  EXPECT_EQ(p[255], RGB(255, 255, 255));
  // The cube: red fastest, then green, then blue.
  EXPECT_EQ(p[10], RGB(55, 55, 55));
  EXPECT_EQ(p[11], RGB(115, 55, 55));
  EXPECT_EQ(p[16], RGB(55, 115, 55));
  EXPECT_EQ(p[46], RGB(55, 55, 115));
  // Its last colour, pure white, is left out: entry 224 is the one before.
  EXPECT_EQ(p[224], RGB(235, 255, 255));
  for (int i = 10; i <= 248; ++i) EXPECT_NE(p[i], RGB(255, 255, 255)) << i;
  std::set<TColor> cube(p.begin() + 10, p.begin() + 225);
  EXPECT_EQ(cube.size(), 215u);
  // 24 greys from 135 to 250.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(p[225 + i], RGB(135 + 5 * i, 135 + 5 * i, 135 + 5 * i)) << i;
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(250, 250, 250)), 248);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(56, 54, 56) | clPaletteFlag), 10);
}

TEST(EnginePalette, OnlyEightBitScreensHaveOne) {
  struct Case {
    int bits, depth;
    bool palette;
  } cases[] = {{1, 4, false}, {4, 4, false}, {5, 8, true}, {8, 8, true},
               {15, 8, true}, {16, 24, false}, {24, 24, false}, {32, 24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    SetScreenDepth(c.bits);
    EXPECT_EQ(ScreenDepth(), c.depth);
    EXPECT_EQ(GlobalPalette() != nullptr, c.palette);
  }
  SetScreenDepth(24);
  EXPECT_EQ(PaletteColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(EngineStartup, StockPicturesCursorAndGifReader) {
  EngineDone();
  EXPECT_FALSE(EngineStarted());
  EXPECT_EQ(PlaceholderBitmap(), nullptr);
  // Animated GIFs come through the engine's reader, started or not.
  giftest::Gif g;
  g.frames = {giftest::Solid(0, 0, 1, 1, 0), giftest::Solid(0, 0, 1, 1, 1)};
  std::string bytes = giftest::Encode(g);
  auto read_gif = [&bytes] {
    bool not_animated = true;
    std::unique_ptr<TAnimatedImage> gif(
        MakeAnimatedGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), not_animated));
    return dynamic_cast<TGIFImage*>(gif.get()) != nullptr && !not_animated;
  };
  EXPECT_TRUE(read_gif());
  EngineInit();
  ASSERT_TRUE(EngineStarted());
  EXPECT_EQ(ScreenDepth(), 24);  // the offscreen screen is true colour
  EXPECT_EQ(GlobalPalette(), nullptr);
  const TBitmap* pictures[] = {PlaceholderBitmap(), MissingBitmap()};
  for (const TBitmap* b : pictures) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 16);
    EXPECT_EQ(b->Height(), 16);
  }
  EXPECT_NE(PlaceholderBitmap()->Pixel(5, 5), MissingBitmap()->Pixel(5, 5));
  const TMask* mask = MissingBitmapMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Width(), 16);
  EXPECT_TRUE(mask->Transparent(15, 0));   // outside the page
  EXPECT_FALSE(mask->Transparent(2, 2));   // on it
  // Slot 1 holds the engine's own hand picture.
  QPixmap hand = CursorFor(1).pixmap();
  ASSERT_FALSE(hand.isNull());
  EXPECT_EQ(hand.width(), 16);
  EXPECT_EQ(CursorFor(1).hotSpot(), QPoint(6, 0));
  EXPECT_TRUE(read_gif());
  // A second start changes nothing.
  const TBitmap* before = PlaceholderBitmap();
  EngineInit();
  EXPECT_EQ(PlaceholderBitmap(), before);
}
