// The viewer's string table in eight languages and the lookup rule: which
// number a code reads, unknown codes, the 255-character cut, the English
// texts and the toolbar widths per language.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/languages/lang_strings.h"

namespace {

const char* const kCodes[] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"};

std::vector<int> BaseIds() {
  std::vector<int> ids;
  for (int i = 1; i <= 68; ++i) ids.push_back(i);
  for (int i = 71; i <= 79; ++i) ids.push_back(i);
  for (int i = 99; i <= 112; ++i) ids.push_back(i);
  return ids;
}

// Reads the compiled table line by line, strictly: every line that is not
// empty or a comment must be a number, a TAB and a text, each number once.
TEST(ViewerStringTable, EveryLanguageHoldsTheSameIds) {
  std::string_view text = ViewerStringTableText();
  ASSERT_FALSE(text.empty());
  std::set<int> numbers;
  size_t i = 0;
  int line_no = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(i, end - i));
    i = end + 1;
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE("line " + std::to_string(line_no) + ": " + line);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    ASSERT_GT(tab, 0u);
    ASSERT_EQ(line.find_first_not_of("0123456789"), tab);
    int n = std::stoi(line.substr(0, tab));
    EXPECT_TRUE(numbers.insert(n).second) << "number given twice";
    std::string value = line.substr(tab + 1);
    EXPECT_FALSE(value.empty());
    EXPECT_LE(value.size(), TLangStrings::kMaxLength);
  }
  std::set<int> want;
  for (int lang = 0; lang < 8; ++lang)
    for (int id : BaseIds()) want.insert(id + 1000 * lang);
  EXPECT_EQ(BaseIds().size(), 91u);
  EXPECT_EQ(numbers, want);
}

// Accented letters are single Windows-1252 bytes; a UTF-8 file would show
// its two-byte sequences (C3 xx, C2 xx) as two wrong characters.
TEST(ViewerStringTable, IsWindows1252AndTranslated) {
  TLangStrings t(ViewerStringTableText());
  for (const auto& [number, value] : t.Entries()) {
    for (size_t k = 0; k + 1 < value.size(); ++k) {
      unsigned char a = value[k], b = value[k + 1];
      EXPECT_FALSE((a == 0xC2 || a == 0xC3) && b >= 0x80 && b <= 0xBF) << number << ": " << value;
    }
  }
  EXPECT_EQ(t.Raw(1022), "Tama\xF1o de letra");
  EXPECT_EQ(t.Raw(5047), "Schlie\xDF" "en");
  EXPECT_EQ(t.Raw(3012), "&\xC9" "dition");
  EXPECT_EQ(t.Raw(4007), "Cerca cancel\xB7lada");
  EXPECT_EQ(t.Raw(7005), "N\xE3o encontrado.");
  // A language that is a copy of English is no translation: at most a few
  // texts (names, "<", ">", "Index", "Error") may read the same.
  for (int lang = 1; lang < 8; ++lang) {
    int same = 0;
    for (int id : BaseIds())
      if (t.Raw(id) == t.Raw(id + 1000 * lang)) ++same;
    EXPECT_LE(same, 8) << kCodes[lang];
  }
  // The font buttons read "<" and ">" in every language.
  for (int lang = 0; lang < 8; ++lang) {
    EXPECT_EQ(t.Raw(35 + 1000 * lang), "<");
    EXPECT_EQ(t.Raw(36 + 1000 * lang), ">");
  }
}

TEST(ViewerStringTable, EnglishTexts) {
  const std::vector<std::pair<int, std::string>> english = {
      {2, "You want to print "},
      {3, "FVViewer has finished searching the document(s)"},
      {4, "Selection exceeds buffer size and will be cut short"},
      {5, "Not found."},
      {8, "&File"}, {9, "&Open..."}, {10, "&Print..."}, {11, "&Exit"}, {12, "&Edit"},
      {13, "&Find..."}, {14, "Find in &all pages..."}, {15, "&Copy"}, {16, "Select All"},
      {17, "&Navigate"}, {18, "Go &Home"}, {19, "Go &Back"}, {20, "&Options"},
      {21, "Show images"}, {22, "Font size"}, {23, "Increase"}, {24, "Decrease"},
      {27, "&Help"}, {28, "Help &Index..."}, {29, "&About..."},
      {30, "Home"}, {31, "Back"}, {32, "Find"}, {33, "Find all"}, {34, "Print"},
      {35, "<"}, {36, ">"},
      {39, "Go to Home page"},
      {40, "Go Back to previous page"},
      {41, "Find words in the active frame (please click on the frame you want to search in)"},
      {42, "Find words in all the pages of the publication"},
      {43, "Print the active page"},
      {44, "Decrease font size"},
      {45, "Increase font size"},
      {47, "Close"}, {48, "Next"}, {49, "Print"},
      {51, "Show the next word found"},
      {52, "Close this window"},
      {53, "Print this document"},
      {59, "Cancel"},
      {64, "File "},
      {65, " is not found."},
      {66, "You must select a Frame (click on the information that you want print) prior to this operation!"},
      {73, "Index"},
      {74, "1  Type the first few letters of the word you're looking for."},
      {75, "2  Click the index entry you want, and then click Display."},
      {76, "Display"},
      {77, "Type the word(s) you want to find"},
      {78, "Match case"},
      {101, "Press ESC to exit"},
      {102, " has a tag not closed (missing >)"},
      {103, "Click for close this pop-up"},
      {104, "Go Forward"},
      {105, "Go Forward to next page"},
      {106, "Forward"},
      {107, "Not able to dial number"},
      {108, "Pick up the receiver"},
  };
  TLangStrings t(ViewerStringTableText());
  for (const auto& [id, text] : english) EXPECT_EQ(t.Text(id), text) << id;
}

// The lookup rule on the program's table: the code picks the thousand, any
// code that is not one of the eight exactly reads English.
TEST(ViewerStringTable, LookupByLanguageCode) {
  struct Case {
    std::string code;
    int id;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"EN", 101, "Press ESC to exit"},
      {"FR", 101, "Pressez Echap pour quitter"},
      {"CA", 101, "Pitgeu ESC per tancar la finestra"},
      {"GR", 2, "M\xF6" "chten Sie drucken "},
      {"FR", 2, "Vous voulez imprimer "},
      {"SP", 47, "Cerrar"},
      {"DU", 47, "Sluiten"},
      {"IT", 47, "Chiudi"},
      {"PO", 47, "Fechar"},
      {"", 47, "Close"},
      {"XX", 47, "Close"},
      {"fr", 101, "Press ESC to exit"},  // case counts
      {" FR", 101, "Press ESC to exit"},
      {"FRA", 101, "Press ESC to exit"},
      {"FR", 69, ""},  // no such id
      {"FR", 0, ""},
  };
  TLangStrings t(ViewerStringTableText());
  for (const auto& c : cases) {
    t.SetLanguageCode(c.code);
    EXPECT_EQ(t.Text(c.id), c.want) << "'" << c.code << "' " << c.id;
    EXPECT_EQ(t.LanguageCode(), c.code);
  }
}

TEST(LangStrings, OffsetsAndBrokenLines) {
  std::string table = "# a small table\r\n\r\n7\tseven EN\r\n";
  for (int lang = 1; lang < 8; ++lang)
    table += std::to_string(7 + 1000 * lang) + "\tseven " + kCodes[lang] + "\n";
  table += "9\t" + std::string(255, 'y') + "\n11\t  blanks kept  \n";
  TLangStrings t(table);
  for (int lang = 0; lang < 8; ++lang) {
    t.SetLanguageCode(kCodes[lang]);
    EXPECT_EQ(t.Text(7), std::string("seven ") + kCodes[lang]);
    EXPECT_EQ(LanguageIndex(kCodes[lang]), lang);
  }
  t.SetLanguageCode("EN");
  EXPECT_EQ(t.Text(9), std::string(255, 'y'));
  EXPECT_EQ(t.Text(11), "  blanks kept  ");
  EXPECT_EQ(t.Entries().size(), 8u + 2u);
  t.SetLanguageCode("SP");
  EXPECT_EQ(t.Text(9), "");  // no Spanish text: empty, not the English one
  // A broken line is no longer passed over: the table is refused, naming it.
  for (const std::string& broken : std::vector<std::string>{"bad line\n", "10 no tab\n", "x1\tnot a number\n",
                                                            "8\t" + std::string(300, 'x') + "\n", "7\ta\n7\tb\n"})
    EXPECT_THROW(TLangStrings(table + broken), EStringTableError) << broken;
}

TEST(LangStrings, ProgramLanguageStartsEnglish) {
  EXPECT_EQ(LanguageCode(), "EN");
  EXPECT_EQ(loadLangString(8), "&File");
  SetLanguageCode("GR");
  EXPECT_EQ(LanguageCode(), "GR");
  EXPECT_EQ(loadLangString(8), "&Datei");
  EXPECT_EQ(loadLangString(47), "Schlie\xDF" "en");
  SetLanguageCode("XX");
  EXPECT_EQ(loadLangString(8), "&File");
  SetLanguageCode("EN");
}

TEST(LangStrings, ButtonWidthsAndPlaces) {
  struct Case {
    std::string code;
    int width;
  };
  for (const Case& c : std::vector<Case>{{"DU", 60}, {"GR", 60}, {"SP", 50}, {"EN", 45}, {"FR", 45},
                                         {"CA", 45}, {"IT", 45}, {"PO", 45}, {"", 45}, {"XX", 45},
                                         {"gr", 45}})
    EXPECT_EQ(LanguageButtonWidth(c.code), c.width) << c.code;
  TToolbarLefts g = ToolbarButtonLefts("GR", 1);
  EXPECT_EQ(std::vector<int>({g.home, g.back, g.forward, g.find, g.find_all, g.print, g.font_minus, g.font_plus}),
            std::vector<int>({1, 61, 121, 181, 241, 301, 361, 382}));
  TToolbarLefts e = ToolbarButtonLefts("EN", 1);
  EXPECT_EQ(std::vector<int>({e.home, e.back, e.forward, e.find, e.find_all, e.print, e.font_minus, e.font_plus}),
            std::vector<int>({1, 46, 91, 136, 181, 226, 271, 292}));
}

TEST(LangStrings, PrintQuestionPerLanguage) {
  struct Case {
    std::string code, want;
  };
  for (const Case& c : std::vector<Case>{{"EN", "You want to print Garden?"},
                                         {"FR", "Vous voulez imprimer Garden?"},
                                         {"GR", "M\xF6" "chten Sie drucken Garden?"},
                                         {"DU", "Wil je Garden afdrukken?"},
                                         {"du", "You want to print Garden?"},
                                         {"", "You want to print Garden?"}}) {
    SetLanguageCode(c.code);
    EXPECT_EQ(PrintQuestion("Garden"), c.want) << c.code;
  }
  SetLanguageCode("EN");
}

// Every text a window part shows exists in every language; the main
// window's list follows the order and ids of its caption loading.
TEST(LangStrings, WindowPartsHaveTextsInEveryLanguage) {
  TLangStrings t(ViewerStringTableText());
  std::vector<int> main_ids;
  for (const TTextSlot& s : MainWindowTexts()) main_ids.push_back(s.id);
  EXPECT_EQ(main_ids, (std::vector<int>{8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  21,  22,  23,  24, 27, 28, 29,
                                        30, 31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45, 103, 104, 105, 106, 47}));
  std::set<int> search_ids;
  for (const TTextSlot& s : SearchWindowTexts()) search_ids.insert(s.id);
  EXPECT_EQ(search_ids, (std::set<int>{21, 32, 47, 48, 49, 51, 52, 53, 59, 73, 74, 75, 76, 77, 78}));
  for (const auto* list : {&MainWindowTexts(), &SearchWindowTexts()})
    for (const TTextSlot& s : *list)
      for (const char* code : kCodes) {
        t.SetLanguageCode(code);
        EXPECT_FALSE(t.Text(s.id).empty()) << s.component << " " << s.id << " " << code;
      }
}

}  // namespace

// Messages outside the table: the current language's text, each "%s" taken
// in turn by an argument (an argument's own "%s" stays as it is).
TEST(LanguageText, TheCurrentLanguageWithItsArguments) {
  static constexpr TLanguageTexts texts = {"en %s of %s", "sp %s", "du", "fr %s %s", "ca", "gr", "it", "po"};
  struct Case {
    const char* code;
    std::string expected;
  } cases[] = {{"EN", "en a%sb of c"}, {"SP", "sp a%sb"}, {"DU", "du"}, {"FR", "fr a%sb c"}, {"XX", "en a%sb of c"}};
  for (const Case& c : cases) {
    SetLanguageCode(c.code);
    EXPECT_EQ(LanguageText(texts, {"a%sb", "c"}), c.expected) << c.code;
  }
  SetLanguageCode("EN");
  EXPECT_EQ(LanguageText(texts, {"x"}), "en x of %s");
}
