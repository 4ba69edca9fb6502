#include "engine/base/engine_utils.h"

#include <gtest/gtest.h>

#include "engine/markup/attributes.h"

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

TEST(PercentDecodingTest, Cases) {
  struct Case { const char* in; const char* want; };
  const Case cases[] = {
      {"%41bc", "%41bc"},        // an escape in the first position stays
      {"x%41bc", "xAbc"},
      {"x%4", "x%4"},            // one character after the percent sign
      {"x%", "x%"},
      {"x%zz%41", "x%zz%41"},    // non-hex ends the decoding
      {"a%41%42", "aAB"},
      {"a%2541", "aA"},          // "%25" decodes to "%", decoded again with "41"
      {"a%252", "a%2"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    DecodePercentEscapes(s);
    EXPECT_EQ(s, c.want) << c.in;
  }
}

TEST(UrlToDosPathTest, Cases) {
  struct Case { const char* in; const char* want; };
  const Case cases[] = {
      {"file:///C|/My%20Dir/Page.HTM", "c:\\my dir\\page.htm"},
      {"file://D|/X/Y.htm", "d:\\x\\y.htm"},
      {"C:\\Dir\\Page.HTM", "C:\\Dir\\Page.HTM"},  // no "/": case kept
      {"x%41\\B", "xA\\B"},
      {"Sub/Page.htm", "sub\\page.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlToDosPath(c.in), c.want) << c.in;
  EXPECT_EQ(UrlToServerPath("/docs/a.htm", "c:\\root"), "c:\\root\\docs\\a.htm");
  EXPECT_EQ(UrlToServerPath("docs/a.htm", "c:\\root"), "docs\\a.htm");
}

TEST(TrimBlanksTest, Cases) {
  EXPECT_EQ(TrimBlanks("   \t\r\n "), "");
  EXPECT_EQ(TrimBlanks(std::string("\x01 ab c\x1f", 7)), "ab c");
  EXPECT_EQ(TrimBlanks("\xA0x\xA0"), "\xA0x\xA0");  // code 160 is no blank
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
struct Counted {
  explicit Counted(int* live) : live_(live) { ++*live_; }
  ~Counted() { --*live_; }
  int* live_;
};
}  // namespace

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
  t.Assign("b.htm", "");
  EXPECT_EQ(t.URL, "b.htm");
  EXPECT_EQ(t.Target, "main");
  t.Clear();
  EXPECT_TRUE(t.URL.empty() && t.Target.empty());
}

TEST(AllocBlockTest, LargeBlocksFromTheirOwnPool) {
  AllocRec* small = AllocBlock(65279);
  AllocRec* large = AllocBlock(65280);
  EXPECT_FALSE(small->Large);
  EXPECT_TRUE(large->Large);
  static_cast<char*>(large->Ptr)[65279] = 1;
  FreeBlock(small);
  FreeBlock(large);
  EXPECT_THROW(AllocBlock(-1), EOutOfMemory);
}
