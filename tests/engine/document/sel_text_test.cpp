#include "engine/document/sel_text.h"

#include <gtest/gtest.h>

namespace {
std::string TextOf(const ClipBuffer& buffer) {
  return std::string(buffer.Text(), static_cast<size_t>(buffer.Length()));
}
}  // namespace

TEST(ClipBufferTest, LongSelectionIsCutToTheBuffer) {
  std::string text(40000, 'x');
  ClipBuffer buf;
  buf.AddText(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(buf.Terminate(), 32500);
  EXPECT_EQ(TextOf(buf).size(), 32499u);
  EXPECT_EQ(buf.Text()[32499], '\0');
}

TEST(ClipBufferTest, MarkersDroppedAndSectionsEndWithCrLf) {
  std::string first = "ab\x04" "c\x02";
  std::string second = "\x04";
  std::string third = "de";
  SelTextCount count;
  ClipBuffer clip;
  for (SelTextCount* sink : {&count, static_cast<SelTextCount*>(&clip)}) {
    sink->AddTextCR(first.data(), static_cast<int>(first.size()));
    sink->AddText(second.data(), 1);
    sink->AddText(third.data(), 2);
  }
  EXPECT_EQ(count.Terminate(), 7);
  EXPECT_EQ(clip.Terminate(), 8);
  EXPECT_EQ(TextOf(clip), "abc\r\nde");
}

TEST(SelTextCountTest, ImageOnlySelectionCountsNothing) {
  SelTextCount count;
  count.AddText("\x04", 1);
  EXPECT_EQ(count.Terminate(), 0);
}

TEST(SelTextBufTest, FillsCallersBufferUpToItsSize) {
  char buffer[5];
  SelTextBuf buf(buffer, sizeof buffer);
  buf.AddText("abcdefg", 7);
  EXPECT_EQ(buf.Terminate(), 5);
  EXPECT_STREQ(buffer, "abcd");
}
