#include "platform/core/window_text.h"

#include <gtest/gtest.h>

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";
constexpr size_t kMax = kMaxWindowTextLength;

// The characters of UTF-8 text as Qt counts them.
size_t Units(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  return units;
}

}  // namespace

// Every kind of text is cut to the same length, never inside a character,
// and decoded as its kind is: Windows-1252 bytes as their characters, names
// as the file system holds them.
TEST(WindowText, EveryKindIsCutToOneLength) {
  const std::string euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";  // U+20AC, U+1D11E
  struct Case {
    const char* what;
    std::string shown;
    std::string start;  // what the text begins with
  } cases[] = {
      {"Windows-1252", AnsiWindowText(std::string(300000, '\x80')), euro},
      {"a Windows-1252 name", NameWindowText(std::string(1000000, '\xE9')), "\xC3\xA9"},
      {"a UTF-8 name", NameWindowText([&] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += euro;
         return s;
       }()),
       euro},
      {"characters counted twice", Utf8WindowText([&] {
         std::string s = "a";
         for (int i = 0; i < 5000; ++i) s += clef;
         return s;
       }()),
       "a" + clef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LE(Units(c.shown), kMax);
    EXPECT_GE(Units(c.shown), kMax - 1);
    EXPECT_EQ(c.shown.rfind(kEllipsis), c.shown.size() - kEllipsis.size());
    EXPECT_EQ(c.shown.compare(0, c.start.size(), c.start), 0);
  }
}

TEST(WindowText, TextThatFitsIsWhole) {
  const std::string fits(kMax, 'a');
  EXPECT_EQ(AnsiWindowText(fits), fits);
  EXPECT_EQ(NameWindowText(fits), fits);
  EXPECT_EQ(Utf8WindowText(fits), fits);
  EXPECT_EQ(AnsiWindowText(fits + "b"), std::string(kMax - 1, 'a') + kEllipsis);
  // The five bytes Windows-1252 leaves undefined stay apart.
  EXPECT_EQ(AnsiWindowText("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(NameWindowText("caf\xE9 caf\xC3\xA9"), "caf\xC3\xA9 caf\xC3\xA9");
}
