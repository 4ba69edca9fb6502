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
  for (const Case& c : {Case{9, 0, 400}, Case{10, 100, 340}, Case{49, 100, 340}, Case{50, 0, 400}}) {
    EXPECT_EQ(m.LeftIndent(c.y), c.left) << c.y;
    EXPECT_EQ(m.RightSide(c.y), c.right) << c.y;
  }
  EXPECT_EQ(m.ImageBottom(), 50);
  int cl, cr;
  m.GetClearY(cl, cr);
  EXPECT_EQ(cl, 51);
  EXPECT_EQ(cr, 51);
}

TEST(IndentManagerTest, WidestBoxWinsAndBoxesStackBesideEachOther) {
  IndentManager m;
  m.Reset(0, 400);
  m.UpdateTable(0, 50, 1, 100);
  m.UpdateTable(0, 30, 1, 20);  // placed beside the first: indent 80
  EXPECT_EQ(m.LeftIndent(10), 80);
  EXPECT_EQ(m.LeftIndent(30), 50);
}

TEST(IndentManagerTest, ListLevelsOpenAndClose) {
  IndentManager m;
  m.Reset(0, 400);
  EXPECT_EQ(m.SetLevel(100, 2), 2);
  EXPECT_EQ(m.LeftIndent(150), 70);
  EXPECT_EQ(m.ImageBottom(), 0);  // open levels are no boxes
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
  EXPECT_EQ(m.GetLevelClear(), 61);
  IndentManager deep;
  EXPECT_EQ(deep.SetLevel(0, 1 << 30), IndentManagerBasic::MaxLevel);
}
