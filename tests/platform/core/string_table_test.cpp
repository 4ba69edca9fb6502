// The one string-table reader: texts by number, a broken line named by its
// line number, and the lookup of a text in a language.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/string_table.h"

namespace {

TEST(StringTable, LoadsTextsByNumber) {
  TStringTable t;
  t.LoadFromFile(std::string(FV_CORE_TEST_DATA) + "/sample.str");
  EXPECT_EQ(t.Count(), 5u);
  EXPECT_EQ(t.Text(1), "&Home");
  EXPECT_EQ(t.Text(1001), "Inicio");
  EXPECT_EQ(t.Text(5), " Line with \\ and blanks ");  // blanks count, CR LF or not
  EXPECT_EQ(t.Text(6), "\xe9t\xe9 \x80");             // Windows-1252 bytes as they are
  EXPECT_EQ(t.Text(3), "");
  t.LoadFromString("2\t" + std::string(255, 'b') + "\n3\t\n65535\tlast");
  EXPECT_EQ(t.Text(2).size(), 255u);
  EXPECT_TRUE(t.Has(3));
  EXPECT_EQ(t.Text(65535), "last");
}

// Every broken line stops the reading and is named, whatever comes before
// or after it; the table read before stays.
TEST(StringTable, ABrokenLineIsNamed) {
  struct Case {
    std::string text;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"1\tone\r\nno tab here\r\n2\ttwo\r\n", 2, "no TAB after the number"},
      {"# comment\n\n1\tone\n1\tagain\n", 4, "number 1 given twice"},
      {"x1\tnot a number\n", 1, "no number from 0 to 65535 before the TAB"},
      {"\tno number\n", 1, "no number from 0 to 65535 before the TAB"},
      {" 1\tleading blank\n", 1, "no number from 0 to 65535 before the TAB"},
      {"1 \ttrailing blank\n", 1, "no number from 0 to 65535 before the TAB"},
      {"-1\tnegative\n", 1, "no number from 0 to 65535 before the TAB"},
      {"65536\ttoo big\n", 1, "no number from 0 to 65535 before the TAB"},
      {"0000001\ttoo many digits\n", 1, "no number from 0 to 65535 before the TAB"},
      {"1=a\n", 1, "no TAB after the number"},
      {"\xEF\xBB\xBF"
       "1\ta byte-order mark\n",
       1, "no number from 0 to 65535 before the TAB"},
      {"1\tok\n2\t" + std::string(256, 'a') + "\n", 2, "text longer than 255 characters"},
      {"1\tok\n  \n", 2, "no TAB after the number"},  // blanks are no empty line
      {"1\tok\n2\tlast line without its end", 0, nullptr},
  };
  for (const Case& c : cases) {
    TStringTable t("7\tkept\n");
    if (c.why == nullptr) {
      EXPECT_NO_THROW(t.LoadFromString(c.text)) << c.text;
      continue;
    }
    try {
      t.LoadFromString(c.text);
      ADD_FAILURE() << "read without complaint: " << c.text;
    } catch (const EStringTableError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text;
      EXPECT_EQ(e.Why(), c.why) << c.text;
      EXPECT_EQ(e.Message(), "String table line " + std::to_string(c.line) + ": " + c.why);
    }
    EXPECT_EQ(t.Text(7), "kept") << "a failed read keeps the old table";
    EXPECT_EQ(t.Count(), 1u);
  }
}

TEST(StringTable, TextsOfALanguage) {
  std::string text;
  for (int lang = 0; lang < kLanguageCount; ++lang)
    text += std::to_string(7 + 1000 * lang) + "\tseven " + kTableLanguages[lang] + "\n";
  const TStringTable t(text);
  for (int lang = 0; lang < kLanguageCount; ++lang) {
    EXPECT_EQ(LanguageIndex(kTableLanguages[lang]), lang);
    EXPECT_EQ(t.Text(7, kTableLanguages[lang]), std::string("seven ") + kTableLanguages[lang]);
  }
  // Any other code is English, compared exactly.
  for (const char* code : {"", "XX", "gr", "GR ", "ENG"}) {
    EXPECT_EQ(LanguageIndex(code), 0) << code;
    EXPECT_EQ(t.Text(7, code), "seven EN") << code;
  }
  EXPECT_EQ(t.Text(8, "SP"), "");  // none: empty, not another language's
}

TEST(StringTable, LoadsFromTablesCompiledIntoTheProgram) {
  static const char kTable[] = "1\tHome\r\n1001\tInicio\r\n";
  RegisterResource("sample", "STRINGS", reinterpret_cast<const uint8_t*>(kTable), sizeof kTable - 1);
  TStringTable t;
  t.LoadFromResource("SAMPLE");
  EXPECT_EQ(t.Text(1, "SP"), "Inicio");
  EXPECT_THROW(t.LoadFromResource("missing"), EResNotFound);
}

}  // namespace
