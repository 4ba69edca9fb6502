/*
 * Checks engine helpers one behaviour at a time: integer scaling with rounding, turning URLs into
 * paths, looking up attributes, freeing items held by a list, assigning a link target, and
 * allocating blocks. Each test builds its own values and needs no setup beyond the calls shown.
 */
#include "engine/base/engine_utils.h"

#include <gtest/gtest.h>

#include "engine/markup/attributes.h"

// Each case expects a*b/c rounded half away from zero, or -1 for a zero divisor or a result past
// int; for example, 2000000000*4/2 is 4e9, which does not fit, so it gives -1.
TEST(MulDivTest, RoundsHalfAwayFromZeroAndNeverTraps) {
  struct Case { int a, b, c, want; };
  const Case cases[] = {
      {15, 10, 12, 13},      // 12.5 rounds up
      {12, 10, 12, 10},
      {-15, 10, 12, -13},    // rounds away from zero
      {14, 10, 12, 12},      // 11.67
      {13, 10, 12, 11},      // 10.83
      {5, 7, 0, -1},         // zero divisor
      {0, 0, 0, -1},
      {2000000000, 4, 2, -1},  // result out of range
      {2000000000, 3, 4, 1500000000},  // 64-bit product
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(UrlToDosPathTest, Cases) {
  struct Case { const char* in; const char* want; };
  // With decoding, "%20" becomes a space, "C|" becomes "c:", and a name that contains "/" is
  // lowercased with its slashes turned into backslashes.
  const Case cases[] = {
      {"file:///C|/My%20Dir/Page.HTM", "c:\\my dir\\page.htm"},
      {"file://D|/X/Y.htm", "d:\\x\\y.htm"},
      {"C:\\Dir\\Page.HTM", "C:\\Dir\\Page.HTM"},  // no "/": case kept
      {"x%41\\B", "xA\\B"},
      {"Sub/Page.htm", "sub\\page.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlToDosPath(c.in), c.want) << c.in;
  // Without the decoding, as the viewer turns link names into paths.
  const Case undecoded[] = {
      {"file:///C|/dir/a.htm", "c:\\dir\\a.htm"},
      {"file://Server/A.htm", "server\\a.htm"},
      {"Dir\\A.htm", "Dir\\A.htm"},  // no "/": unchanged, case kept
      {"Sub/My%20Page.HTM", "sub\\my%20page.htm"},
      {"a/file:///b", "a\\b"},  // the first prefix anywhere
      {"", ""},
  };
  for (const auto& c : undecoded) EXPECT_EQ(UrlToDosPath(c.in, false), c.want) << c.in;
  // A leading "/" puts the path under the root; without one, the root is not used.
  EXPECT_EQ(UrlToServerPath("/docs/a.htm", "c:\\root"), "c:\\root\\docs\\a.htm");
  EXPECT_EQ(UrlToServerPath("docs/a.htm", "c:\\root"), "docs\\a.htm");
}

TEST(AttributeListTest, FindReturnsFirstOfItsCode) {
  TAttributeList list;
  list.Add(new TAttribute(AttrCode::Align, 0, "left"));
  list.Add(new TAttribute(AttrCode::Value, 5, "first"));
  list.Add(new TAttribute(AttrCode::Value, 6, "second"));
  TAttribute* a = nullptr;
  ASSERT_TRUE(list.Find(AttrCode::Value, a));
  EXPECT_EQ(a->Name, "first");
  EXPECT_FALSE(list.Find(AttrCode::Href, a));
  EXPECT_EQ(list.Find(AttrCode::Href), nullptr);
}

namespace {
// Counts live instances through a shared counter, so the test sees exactly when the list deletes
// an item.
struct Counted {
  explicit Counted(int* live) : live_(live) { ++*live_; }
  ~Counted() { --*live_; }
  int* live_;
};
}  // namespace

// Delete and Clear free items, Extract returns one without freeing it, the list's destructor frees
// what is left, and Items throws for an index past the end.
TEST(FreeListTest, FreesItemsOnDeleteClearAndDestroy) {
  int live = 0;
  {
    TFreeList<Counted> list;
    for (int i = 0; i < 4; ++i) list.Add(new Counted(&live));
    EXPECT_EQ(live, 4);
    list.Delete(0);
    EXPECT_EQ(live, 3);
    Counted* kept = list.Extract(0);
    EXPECT_EQ(live, 3);
    delete kept;
    EXPECT_EQ(live, 2);
    list.Clear();
    EXPECT_EQ(live, 0);
    list.Add(new Counted(&live));
    EXPECT_THROW(list.Items(1), EListError);
  }
  EXPECT_EQ(live, 0);
}

TEST(UrlTargetTest, AssignTakesOnlyNonEmptyParts) {
  TUrlTarget t;
  t.Assign("a.htm", "main");
  // The empty target leaves "main" in place, while the new URL replaces the old one.
  t.Assign("b.htm", "");
  EXPECT_EQ(t.URL, "b.htm");
  EXPECT_EQ(t.Target, "main");
  t.Clear();
  EXPECT_TRUE(t.URL.empty() && t.Target.empty());
}

TEST(AllocBlockTest, LargeBlocksFromTheirOwnPool) {
  // 65280 bytes is the smallest size here served as a large block; the write to byte 65279 checks
  // that the whole block can be used.
  AllocRec* small = AllocBlock(65279);
  AllocRec* large = AllocBlock(65280);
  EXPECT_FALSE(small->Large);
  EXPECT_TRUE(large->Large);
  static_cast<char*>(large->Ptr)[65279] = 1;
  FreeBlock(small);
  FreeBlock(large);
  EXPECT_THROW(AllocBlock(-1), EOutOfMemory);
}
