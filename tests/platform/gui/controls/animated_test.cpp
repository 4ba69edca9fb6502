// The frame-strip animation: frames at the right ticks, the frame setter's
// wrapping, the timer's lifetime and the transparent colour.
#include <gtest/gtest.h>

#include "platform/gui/canvas.h"
#include "platform/gui/timer.h"
#include "platform/gui/controls/animated.h"

namespace {

// A strip of 10 x 10 frames in the given colours.
TBitmap Strip(const std::vector<TColor>& colours) {
  // The strip is 10 pixels wide per frame, and frame i fills columns 10i to 10i+9.
  TBitmap b(10 * static_cast<int>(colours.size()), 10);
  for (size_t i = 0; i < colours.size(); ++i) {
    b.Canvas().Brush().SetColor(colours[i]);
    b.Canvas().FillRect(Bounds(10 * static_cast<int>(i), 0, 10, 10));
  }
  return b;
}

// Renders the control and samples pixel (5,5), the middle of a 10 x 10 frame.
TColor Shown(TAnimated& a) { return FromQRgb(a.grab().toImage().pixel(5, 5)); }

}  // namespace

TEST(Animated, ForwardWithoutLoopStopsOnTheLastFrame) {
  // Time moves only through Advance. At a 100 ms interval the frame is still 0 after 99 ms and
  // changes at 100. OnChangeFrame reports frames 1, 2 and 3 but not the starting 0. On the last
  // frame without loop, play stops and the timer is dropped.
  ManualTimerClock clock;
  TAnimated a;
  a.resize(10, 10);
  a.SetBitMap(Strip({clRed, clLime, clBlue, clYellow}));
  a.SetFrameCount(4);
  a.SetLoop(false);
  a.SetInterval(100);
  std::vector<int> changes;
  a.OnChangeFrame = [&] { changes.push_back(a.Frame()); };
  EXPECT_FALSE(a.HasTimer());
  a.SetPlay(true);
  EXPECT_TRUE(a.HasTimer());
  EXPECT_EQ(Shown(a), clRed);
  clock.Advance(99);
  EXPECT_EQ(a.Frame(), 0);
  clock.Advance(1);
  EXPECT_EQ(Shown(a), clLime);
  clock.Advance(100);
  EXPECT_EQ(Shown(a), clBlue);
  clock.Advance(100);
  EXPECT_EQ(Shown(a), clYellow);
  EXPECT_FALSE(a.Play());
  EXPECT_FALSE(a.HasTimer());
  clock.Advance(1000);
  EXPECT_EQ(a.Frame(), 3);
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 3}));
}

// Reverse from frame 0 wraps to the last frame: 2, 1, 0, then 2 again while looping.
TEST(Animated, LoopingAndReverseWrap) {
  ManualTimerClock clock;
  TAnimated a;
  a.resize(10, 10);
  a.SetBitMap(Strip({clRed, clLime, clBlue}));
  a.SetFrameCount(3);
  a.SetInterval(50);
  a.SetReverse(true);
  a.SetPlay(true);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    clock.Advance(50);
    seen.push_back(a.Frame());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 0, 2}));
  a.SetReverse(false);
  clock.Advance(50);
  EXPECT_EQ(a.Frame(), 0);
  a.SetLoop(false);
  a.SetReverse(true);
  a.SetFrame(1);
  clock.Advance(50);
  EXPECT_EQ(a.Frame(), 0);
  EXPECT_FALSE(a.Play()) << "reverse without loop stops on frame 0";
}

// SetFrame wraps by the frame count 4: -1 gives 3, 4 gives 0 and 6 gives 2. A timer exists only
// while playing with an interval above 0. Height follows the strip, and an empty strip returns it
// to 30.
TEST(Animated, FrameSetterWrapsAndTimerNeedsAPositiveInterval) {
  TAnimated a;
  EXPECT_EQ(a.width(), 30);
  EXPECT_EQ(a.height(), 30);
  a.SetFrameCount(4);
  a.SetFrame(-1);
  EXPECT_EQ(a.Frame(), 3);
  a.SetFrame(4);
  EXPECT_EQ(a.Frame(), 0);
  a.SetFrame(6);
  EXPECT_EQ(a.Frame(), 2);

  a.SetPlay(true);
  EXPECT_FALSE(a.HasTimer()) << "interval 0 runs no timer";
  a.SetInterval(40);
  EXPECT_TRUE(a.HasTimer());
  a.SetInterval(0);
  EXPECT_FALSE(a.HasTimer());
  a.SetInterval(40);
  a.SetPlay(false);
  EXPECT_FALSE(a.HasTimer());

  a.SetBitMap(Strip({clRed}));
  EXPECT_EQ(a.height(), 10);
  a.SetBitMap(TBitmap());
  EXPECT_EQ(a.height(), 30);
  EXPECT_EQ(Shown(a), clWhite) << "an empty strip shows white";
}

// Pixels of the transparent colour show the control colour instead; other pixels such as (1,1)
// keep the frame's red.
TEST(Animated, TransparentColourShowsTheControlColour) {
  TAnimated a;
  a.resize(10, 10);
  TBitmap strip = Strip({clRed, clLime});
  strip.SetPixel(5, 5, clFuchsia);
  a.SetBitMap(strip);
  a.SetFrameCount(2);
  a.SetColor(clNavy);
  EXPECT_EQ(Shown(a), clFuchsia);
  a.SetTransparentColor(clFuchsia);
  EXPECT_EQ(Shown(a), clNavy);
  EXPECT_EQ(FromQRgb(a.grab().toImage().pixel(1, 1)), clRed);
}
