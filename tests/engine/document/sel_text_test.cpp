/*
 * Checks the selection-text sinks on their own: ClipBuffer, SelTextCount and SelTextBuf. Each
 * takes pieces through AddText or AddTextCR and reports a size from Terminate. The cases pin the
 * counting and copying rules these sinks share, plus their size limits.
 */
#include "engine/document/sel_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Reads Length bytes, so the string ends where the buffer's count says rather than at a NUL.
std::string TextOf(const ClipBuffer& buffer) {
  return std::string(buffer.Text(), static_cast<size_t>(buffer.Length()));
}
}  // namespace

TEST(ClipBufferTest, LongSelectionIsCutToTheBuffer) {
  std::string text(40000, 'x');
  ClipBuffer buf;
  buf.AddText(text.data(), static_cast<int>(text.size()));
  // 40000 characters are cut: Terminate returns 32500, which is the 32499 kept characters plus the
  // terminating NUL.
  EXPECT_EQ(buf.Terminate(), 32500);
  EXPECT_EQ(TextOf(buf).size(), 32499u);
  EXPECT_EQ(buf.Text()[32499], '\0');
}

// What the sections hand over, piece by piece (with a line end after it
// or not), and the text that is counted and copied: line feeds between
// lines only, markers dropped.
TEST(ClipBufferTest, MarkersDroppedAndLineFeedsOnlyBetweenLines) {
  struct Piece {
    std::string text;
    bool line_end;
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::string text;
  } cases[] = {
      {"two lines", {{"ab\x04" "c\x02", true}, {"\x04", false}, {"de", false}}, "abc\nde"},
      {"a word at the end of its line", {{"alpha", true}}, "alpha"},
      {"spaces before the first text", {{"", true}, {"", true}, {"text", true}}, "text"},
      {"a blank line kept between texts", {{"one", true}, {"", true}, {"two", true}, {"", true}}, "one\n\ntwo"},
      {"a line of a picture alone", {{"\x04", true}, {"x", false}}, "x"},
      {"nothing but line ends", {{"", true}, {"\x02", true}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelTextCount count;
    ClipBuffer clip;
    // The same pieces go to the counter and to the clipboard buffer through the SelTextCount
    // interface, so the count and the copy are checked on one input.
    for (SelTextCount* sink : {&count, static_cast<SelTextCount*>(&clip)})
      for (const Piece& p : c.pieces) {
        if (p.line_end)
          sink->AddTextCR(p.text.data(), static_cast<int>(p.text.size()));
        else
          sink->AddText(p.text.data(), static_cast<int>(p.text.size()));
      }
    EXPECT_EQ(count.Terminate(), static_cast<int>(c.text.size()));
    // The clipboard's Terminate counts its NUL too, so it returns one more than the counter.
    EXPECT_EQ(clip.Terminate(), static_cast<int>(c.text.size()) + 1);
    EXPECT_EQ(TextOf(clip), c.text);
  }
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
  // Of 7 characters only 4 fit alongside the NUL in 5 bytes, and Terminate returns 5.
  EXPECT_EQ(buf.Terminate(), 5);
  EXPECT_STREQ(buffer, "abcd");
}
