/*
 * Checks how TStringBitmapList keeps and frees pictures stored by name. AddObject gives an entry
 * usage 1, GetImage raises it and DecUsage lowers it. Only entries at zero usage are removed,
 * either by PurgeUnused or by BumpAndPurge once they have gone unused for more loads than the
 * SetCacheCount limit. A shared live_ counter, moved by each FakePicture, shows whether removed
 * entries really freed their pictures.
 */
#include "engine/images/image_cache.h"

#include <gtest/gtest.h>

namespace {
class FakePicture : public TPictureBase {
 public:
  // Counts up on construction and down on destruction, so live_ returns to 0 only when every
  // picture is gone.
  explicit FakePicture(int* live) : live_(live) { ++*live_; }
  ~FakePicture() override { --*live_; }
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  int* live_;
};

class ImageCacheTest : public testing::Test {
 protected:
  TBitmapItem* NewItem() { return new TBitmapItem(new FakePicture(&live_), 0, nullptr); }
  int live_ = 0;
};
}  // namespace

TEST_F(ImageCacheTest, LimitZeroDropsAnUnusedEntryAtTheNextLoad) {
  TStringBitmapList cache;
  cache.SetCacheCount(0);
  ASSERT_GE(cache.AddObject("a.gif", NewItem()), 0);
  cache.DecUsage("a.gif");
  cache.BumpAndPurge();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(live_, 0);
}

TEST_F(ImageCacheTest, UnusedEntrySurvivesAsManyLoadsAsTheLimit) {
  TStringBitmapList cache;
  cache.SetCacheCount(5);
  cache.AddObject("a.gif", NewItem());
  cache.DecUsage("a.gif");
  // Five unused loads equal the limit, and the entry survives them.
  for (int i = 0; i < 5; ++i) cache.BumpAndPurge();
  EXPECT_EQ(cache.Count(), 1);
  cache.BumpAndPurge();  // the sixth load without use
  EXPECT_EQ(cache.Count(), 0);
}

TEST_F(ImageCacheTest, EntryInUseIsNeverDropped) {
  TStringBitmapList cache;
  cache.SetCacheCount(0);
  cache.AddObject("a.gif", NewItem());
  // There has been no DecUsage yet, so the entry stays at usage 1 and survives any number of
  // loads.
  for (int i = 0; i < 100; ++i) cache.BumpAndPurge();
  cache.SetCacheCount(0);
  EXPECT_EQ(cache.Count(), 1);
  cache.PurgeUnused();
  EXPECT_EQ(cache.Count(), 1);
  cache.DecUsage("a.gif");
  cache.PurgeUnused();
  EXPECT_EQ(cache.Count(), 0);
}

TEST_F(ImageCacheTest, NamesDifferingByCaseAndBlanksShareOneEntry) {
  TStringBitmapList cache;
  ASSERT_GE(cache.AddObject("pic.gif", NewItem()), 0);
  // Lookup ignores case and surrounding blanks; the GetImage call below is what brings the usage
  // to 2.
  int index = cache.IndexOf(" PIC.GIF ");
  ASSERT_GE(index, 0);
  TPictureBase* img = cache.GetImage(index);
  EXPECT_NE(img, nullptr);
  EXPECT_EQ(cache.Items(index)->UsageCount, 2);
  // A second insert under the same key fails and leaves the item to the caller.
  TBitmapItem* dup = NewItem();
  EXPECT_EQ(cache.AddObject("PIC.gif", dup), -1);
  delete dup;
  // Releasing by the raw names really releases the entry.
  cache.DecUsage("pic.gif");
  cache.DecUsage("  Pic.Gif");
  cache.PurgeUnused();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(live_, 0);
}

TEST_F(ImageCacheTest, ReleasingAnUncachedNameDoesNothingAndClearFreesAll) {
  TStringBitmapList cache;
  cache.AddObject("a", NewItem());
  cache.AddObject("b", NewItem());
  // An unknown name changes no existing entry's usage.
  cache.DecUsage("zzz");
  EXPECT_EQ(cache.Items(0)->UsageCount, 1);
  cache.Clear();
  EXPECT_EQ(live_, 0);
}
