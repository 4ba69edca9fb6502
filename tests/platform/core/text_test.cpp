// The string helpers every layer shares: the two trims, character
// replacement and the two rules of percent decoding.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/text.h"

namespace {

struct TextCase {
  std::string in, want;
};

TEST(TextHelpers, TrimTakesControlCharactersAndBlanks) {
  const TextCase cases[] = {
      {"   \t\r\n ", ""},
      {std::string("\x01 ab c\x1f", 7), "ab c"},
      {"\xA0x\xA0", "\xA0x\xA0"},  // code 160 is no blank
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.want) << c.in;
}

TEST(TextHelpers, TrimSpacesTakesOnlyTheBlank) {
  const TextCase cases[] = {
      {"  a b  ", "a b"}, {"\ta ", "\ta"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}, {"x\r\n", "x\r\n"}};
  for (const auto& c : cases) EXPECT_EQ(trimSpaces(c.in), c.want) << c.in;
}

TEST(TextHelpers, ReplaceCharReplacesEveryOccurrence) {
  std::string s = "a/b/c";
  ReplaceChar(s, '/', '\\');
  EXPECT_EQ(s, "a\\b\\c");
  ReplaceChar(s, 'x', 'y');
  EXPECT_EQ(s, "a\\b\\c");
}

TEST(TextHelpers, HexDigitValueOfEitherCase) {
  const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'f', 15}, {'g', -1}, {'%', -1}, {' ', -1}};
  for (const auto& [c, want] : cases) EXPECT_EQ(HexDigitValue(c), want) << c;
}

TEST(TextHelpers, PercentDecodingByEitherRule) {
  struct Case {
    TPercentRule rule;
    std::string in, want;
  };
  const TPercentRule once = TPercentRule::EachOnce, engine = TPercentRule::UntilFirstBad;
  const Case cases[] = {
      // Both rules: digits of either case, every code up to 255.
      {once, "x%41%7e%2F", "xA~/"},
      {engine, "x%41%7e%2F", "xA~/"},
      {once, "x%ff", "x\xff"},
      {engine, "x%FF", "x\xff"},
      {once, "", ""},
      {engine, "plain", "plain"},
      // An escape at the start: decoded once, left alone by the engine.
      {once, "%41bc", "Abc"},
      {engine, "%41bc", "%41bc"},
      // A "%" without two digits after it: kept, and the scan goes on or ends.
      {once, "x%4", "x%4"},
      {engine, "x%4", "x%4"},
      {once, "x%", "x%"},
      {engine, "x%", "x%"},
      {once, "a%zz%41", "a%zzA"},
      {engine, "x%zz%41", "x%zz%41"},
      {once, "a%g1", "a%g1"},
      {once, "100%.htm", "100%.htm"},
      // A decoded "%" is decoded again with the characters after it by the
      // engine only.
      {once, "a%2541", "a%41"},
      {engine, "a%2541", "aA"},
      {engine, "a%252", "a%2"},
      {engine, "a%41%42", "aAB"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    DecodePercentEscapes(s, c.rule);
    EXPECT_EQ(s, c.want) << c.in << (c.rule == once ? " (each once)" : " (until first bad)");
  }
}

TEST(TextHelpers, PercentDecodingFollowsALongChainOfDecodedPercents) {
  // "%25" decodes to "%", which the engine's rule decodes again with the
  // next two characters: "%2525...2541" ends in one "A".
  std::string digits;
  for (int i = 0; i < 100000; ++i) digits += "25";
  digits += "41";
  std::string s = "a%25" + digits;
  DecodePercentEscapes(s, TPercentRule::UntilFirstBad);
  EXPECT_EQ(s, "aA");
  std::string once = "a%25" + digits;
  DecodePercentEscapes(once, TPercentRule::EachOnce);
  EXPECT_EQ(once, "a%" + digits);
}

}  // namespace
