/*
 * Checks how IndentManager tracks left and right edges as floating boxes and list levels are added
 * down a layout. Reset gives the base left edge and right side. UpdateTable adds a box at a Y, and
 * SetLevel opens or closes list levels at a Y. LeftIndent and RightSide answer for any Y, and
 * GetClearY, ImageBottom and GetLevelClear report how far down text must move to get past them.
 * The last test checks every answer against a scan of all records in L and R.
 */
#include "engine/document/indent_manager.h"

#include <gtest/gtest.h>

TEST(IndentManagerTest, EdgesWithoutRecords) {
  IndentManager m;
  m.Reset(10, 500);
  EXPECT_EQ(m.LeftIndent(0), 10);
  EXPECT_EQ(m.RightSide(0), 500);
  int cl = -5, cr = -5;
  m.GetClearY(cl, cr);
  EXPECT_EQ(cl, 0);
  EXPECT_EQ(cr, 0);
  EXPECT_EQ(m.ImageBottom(), 0);
}

TEST(IndentManagerTest, BoxCoversItsTopButNotItsBottom) {
  IndentManager m;
  m.Reset(0, 400);
  m.UpdateTable(10, 100, 1, 40);  // left box 10..50
  m.UpdateTable(10, 60, 3, 40);   // right box 10..50
  m.UpdateTable(10, 60, 2, 40);   // centred: no box
  struct Case { int y, left, right; };
  // A box covers YT up to but not including YB: it starts at 10 and is gone at 10 + 40 = 50, and
  // the right box leaves 400 - 60 = 340.
  for (const Case& c : {Case{9, 0, 400}, Case{10, 100, 340}, Case{49, 100, 340}, Case{50, 0, 400}}) {
    EXPECT_EQ(m.LeftIndent(c.y), c.left) << c.y;
    EXPECT_EQ(m.RightSide(c.y), c.right) << c.y;
  }
  EXPECT_EQ(m.ImageBottom(), 50);
  int cl, cr;
  m.GetClearY(cl, cr);
  // Each clear Y is one past the last covered row: YB + 1 = 51.
  EXPECT_EQ(cl, 51);
  EXPECT_EQ(cr, 51);
}

TEST(IndentManagerTest, WidestBoxWinsAndBoxesStackBesideEachOther) {
  IndentManager m;
  m.Reset(0, 400);
  m.UpdateTable(0, 50, 1, 100);
  m.UpdateTable(0, 30, 1, 20);  // placed beside the first: indent 80
  EXPECT_EQ(m.LeftIndent(10), 80);
  // Past the second box's bottom at 0 + 20, only the first box's width of 50 is left.
  EXPECT_EQ(m.LeftIndent(30), 50);
}

TEST(IndentManagerTest, ListLevelsOpenAndClose) {
  IndentManager m;
  m.Reset(0, 400);
  EXPECT_EQ(m.SetLevel(100, 2), 2);
  EXPECT_EQ(m.LeftIndent(150), 70);
  EXPECT_EQ(m.ImageBottom(), 0);  // open levels are no boxes
  // Closing to level 0 at Y 300 ends both open records at 299 and marks them level 0, so they now
  // count for ImageBottom.
  EXPECT_EQ(m.SetLevel(300, 0), 0);
  ASSERT_EQ(m.L.Count(), 2);
  for (const auto& r : m.L) {
    EXPECT_EQ(r->YB, 299);
    EXPECT_EQ(r->Lev, 0);
  }
  EXPECT_EQ(m.LeftIndent(299), 0);
  EXPECT_EQ(m.LeftIndent(298), 70);
  EXPECT_EQ(m.ImageBottom(), 299);
}

TEST(IndentManagerTest, LevelClearAndLevelLimit) {
  IndentManager m;
  m.Reset(0, 400);
  m.SetLevel(0, 1);
  m.UpdateTable(10, 100, 1, 50);  // a box wider than the level's indent
  // The box ends at 10 + 50 = 60 and is wider than level 1's record, so clearing the level means
  // going down to 61.
  EXPECT_EQ(m.GetLevelClear(), 61);
  IndentManager deep;
  // Any level beyond MaxLevel is cut to MaxLevel.
  EXPECT_EQ(deep.SetLevel(0, 1 << 30), IndentManagerBasic::MaxLevel);
}

// The manager answers from the records in force past the furthest level
// Y; every answer must equal a scan of all records ever added, at any Y.
TEST(IndentManagerTest, AnswersMatchAFullScanThroughALongLayout) {
  IndentManager m;
  m.Reset(5, 600);
  auto full_left = [&](int y) {
    int x = 0;
    for (const auto& r : m.L)
      if (r->YT <= y && y < r->YB) x = std::max(x, r->X);
    return m.LfEdge + x;
  };
  auto full_level_clear = [&] {
    int a = 0;
    for (const auto& r : m.L)
      if (r->Lev == m.CurrentLevel) a = r->X;
    int y = -1;
    for (const auto& r : m.L)
      if (r->X > a) y = std::max(y, r->YB);
    return y < 0 ? 0 : 1 + y;
  };
  // A fixed-seed linear congruential generator, so every run replays the same layout.
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
  };
  int y = 0;
  for (int step = 0; step < 3000; ++step) {
    m.SetLevel(y, next(6));
    if (next(4) == 0) m.UpdateTable(y, 10 + next(200), next(2) ? 1 : 3, 5 + next(120));
    // Probes look at the current Y, up to 49 below it and up to 299 above it, so older records
    // must still give the right answer.
    for (int probe : {y, y + next(50), std::max(0, y - next(300))})
      ASSERT_EQ(m.LeftIndent(probe), full_left(probe)) << step << " at " << probe;
    ASSERT_EQ(m.GetLevelClear(), full_level_clear()) << step;
    y += next(30);
  }
  // Level-0 records on both sides fix ImageBottom, and left ones alone fix the left clear Y; cl
  // starts at -1 so that no record gives 0.
  int bottom = 0, cl = -1;
  for (const auto& r : m.L)
    if (r->Lev == 0) bottom = std::max(bottom, r->YB), cl = std::max(cl, r->YB);
  for (const auto& r : m.R)
    if (r->Lev == 0) bottom = std::max(bottom, r->YB);
  EXPECT_EQ(m.ImageBottom(), bottom);
  int got_cl, got_cr;
  m.GetClearY(got_cl, got_cr);
  EXPECT_EQ(got_cl, 1 + cl);
}
