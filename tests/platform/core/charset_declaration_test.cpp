// UTF-8 read as Windows-1252, and a whole page's text by the one rule for
// pages that declare UTF-8 (the rule's cases are the tokenizer's tests).
#include "platform/core/charset_declaration.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/windows1252.h"

namespace {

// Each case pairs UTF-8 bytes with the expected Windows-1252 bytes. A valid character outside
// Windows-1252 gives one '?' whatever its length. An incomplete sequence, cut by ASCII, another
// lead or the end, gives one '?', and the byte that cut it is read afresh. Each byte of an
// over-long form or surrogate gives its own '?'.
TEST(Utf8ToAnsi, CharactersBecomeWindows1252OrQuestionMarks) {
  struct Case {
    const char* what;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"ASCII", "plain <b>text</b>\r\n", "plain <b>text</b>\r\n"},
      {"Latin-1 letters", "Caf\xC3\xA9 \xC3\x9E\xC3\xB3r", "Caf\xE9 \xDE\xF3r"},
      {"the 0x80 row", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\x93", "\x80 \x93q\x94 \x9C"},
      {"characters Windows-1252 lacks", "\xE2\x86\x92\xF0\x9F\x98\x80|\xC4\x80", "??|?"},
      {"byte-order marks, at the start and later", "\357\273\277a\357\273\277b", "ab"},
      {"a stray byte", "a\377b\200c", "a?b?c"},
      {"a sequence broken by ASCII", "\xC3(\xE2\x82<", "?(?<"},
      {"a sequence broken by another lead", "\xE2\xC3\xA9", "?\xE9"},
      {"over-long forms and surrogates", "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80", "????????"},
      {"a sequence cut by the end", "ab\xF0\x9F\x98", "ab?"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.bytes), c.text) << c.what;
}

// PageText returns a view. For a page declaring UTF-8 it fills decoded and views that; otherwise
// it views the page itself and leaves decoded empty. The caller must keep both alive while using
// the result.
TEST(PageText, DecodedOnlyWhenThePageDeclaresUtf8) {
  std::string decoded;
  const std::string declared = "<meta charset=\"UTF-8\"><p>Zo\xC3\xAB";
  EXPECT_EQ(PageText(declared, decoded), "<meta charset=\"UTF-8\"><p>Zo\xEB");
  const std::string plain = "<p>Zo\xC3\xAB";
  decoded.clear();
  const std::string_view kept = PageText(plain, decoded);
  EXPECT_EQ(kept.data(), plain.data());  // the page itself, not a copy
  EXPECT_EQ(kept.size(), plain.size());
  EXPECT_TRUE(decoded.empty());
}

}  // namespace
