// Header and footer pictures on printed pages: where a picture stands in
// its band.
#include <gtest/gtest.h>

#include "viewer/printing/header_footer.h"

namespace {

// The placement examples: a 400 x 100 picture in a band 2000 wide and 150 high.
TEST(BandRect, ScalesToTheBandAndAligns) {
  struct Case {
    char align;
    bool draws;
    int left, right;
  };
  const Case cases[] = {{'1', true, 0, 600}, {'2', true, 700, 1300}, {'3', true, 1400, 2000}, {'0', false, 0, 0},
                        {'\0', false, 0, 0}};
  for (const Case& c : cases) {
    TRect r;
    EXPECT_EQ(BandRect(400, 100, 2000, 150, c.align, r), c.draws) << c.align;
    if (!c.draws) continue;
    EXPECT_EQ(r.Left, c.left) << c.align;
    EXPECT_EQ(r.Right, c.right) << c.align;
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, 150);
  }
  // Centred with an odd remainder: the left edge rounds towards zero and
  // the right one mirrors it.
  TRect r;
  ASSERT_TRUE(BandRect(3, 1, 10, 1, '2', r));
  EXPECT_EQ(r.Left, 3);
  EXPECT_EQ(r.Right, 7);
  EXPECT_FALSE(BandRect(0, 100, 2000, 150, '1', r));
  EXPECT_FALSE(BandRect(400, 0, 2000, 150, '1', r));
}

}  // namespace
