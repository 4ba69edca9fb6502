/*
 * Gives the viewer one shared string table built from the compiled-in bytes, and keeps the current
 * language code inside that table object. SetLanguageCode, LanguageCode and loadLangString all go
 * through ViewerLangStrings, so a code set once affects every later lookup. The rest derives
 * toolbar button positions from a language's button width, fills the "%s" slots of eight-language
 * message arrays, builds the print question, and lists the table id each window part shows.
 */
#include "viewer/languages/lang_strings.h"

// Defined by the source generated from resources/viewer/strings.txt.
const unsigned char* ViewerStringTable_data();
unsigned long ViewerStringTable_size();

std::string_view ViewerStringTableText() {
  // The generated bytes are read as characters with the generated size, so the view does not need
  // a terminating zero.
  return std::string_view(reinterpret_cast<const char*>(ViewerStringTable_data()), ViewerStringTable_size());
}

TLangStrings& ViewerLangStrings() {
  // A function-local static is built on the first call, once even if first calls are concurrent.
  // The same object is then returned until the program ends, and its language stays at the class
  // default until SetLanguageCode runs.
  static TLangStrings strings(ViewerStringTableText());
  return strings;
}

void SetLanguageCode(const std::string& code) { ViewerLangStrings().SetLanguageCode(code); }

const std::string& LanguageCode() { return ViewerLangStrings().LanguageCode(); }

std::string loadLangString(int id) { return ViewerLangStrings().Text(id); }

int LanguageButtonWidth(const std::string& code) {
  // Codes are compared exactly as given, so a lower-case "du" gets the 45 default.
  if (code == "DU" || code == "GR") return 60;
  if (code == "SP") return 50;
  return 45;
}

TToolbarLefts ToolbarButtonLefts(const std::string& code, int home_left) {
  const int w = LanguageButtonWidth(code);
  // Each left edge is the previous one plus the language width, except that the font-size-up
  // button follows the 21-wide font-size-down button. For "DU" with home_left 10: back 70, forward
  // 130, find 190, find_all 250, print 310, font_minus 370, font_plus 391.
  TToolbarLefts t{};
  t.home = home_left;
  t.back = t.home + w;
  t.forward = t.back + w;
  t.find = t.forward + w;
  t.find_all = t.find + w;
  t.print = t.find_all + w;
  t.font_minus = t.print + w;
  t.font_plus = t.font_minus + kFontButtonWidth;
  return t;
}

std::string LanguageText(const TLanguageTexts& texts, std::initializer_list<std::string> args) {
  // The text is picked from the eight-entry array by the current code's LanguageIndex.
  const std::string text = texts[LanguageIndex(LanguageCode())];
  std::string out;
  size_t from = 0;
  // Each argument replaces the next "%s" after the previous replacement. Arguments beyond the
  // slots are dropped, and unused slots stay as written. "Dial the number %s on %s?" with {"123",
  // "COM1"} gives "Dial the number 123 on COM1?".
  for (const std::string& arg : args) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    out += text.substr(from, at - from) + arg;
    from = at + 2;
  }
  return out + text.substr(from);
}

std::string PrintQuestion(const std::string& title) {
  if (LanguageCode() == "DU") return "Wil je " + title + " afdrukken?";
  // No blank is added on either side, so text 2 must end where the title begins.
  return loadLangString(2) + title + "?";
}

const std::vector<TTextSlot>& MainWindowTexts() {
  using K = TTextKind;
  // Built once on the first call. A component may appear twice, once for its caption and once for
  // its hint, and one id may serve several slots.
  static const std::vector<TTextSlot> slots = {
      {"File1", K::Caption, 8},          {"Open1", K::Caption, 9},         {"Print1", K::Caption, 10},
      {"Exit1", K::Caption, 11},         {"Edit2", K::Caption, 12},        {"Find1", K::Caption, 13},
      {"Findall1", K::Caption, 14},      {"CopyItem", K::Caption, 15},     {"SelectAllItem", K::Caption, 16},
      {"Navigate1", K::Caption, 17},     {"GoHome1", K::Caption, 18},      {"GoBack1", K::Caption, 19},
      {"options1", K::Caption, 20},      {"ShowImages", K::Caption, 21},   {"Fontsize1", K::Caption, 22},
      {"FontP1", K::Caption, 23},        {"FontM1", K::Caption, 24},       {"help1", K::Caption, 27},
      {"Helpindex1", K::Caption, 28},    {"About1", K::Caption, 29},       {"homebutton", K::Caption, 30},
      {"backbutton", K::Caption, 31},    {"findbtn", K::Caption, 32},      {"FindAllBtn", K::Caption, 33},
      {"printbtn", K::Caption, 34},      {"FontMBtn", K::Caption, 35},     {"FontPbtn", K::Caption, 36},
      {"homebutton", K::Hint, 39},       {"backbutton", K::Hint, 40},      {"findbtn", K::Hint, 41},
      {"FindAllBtn", K::Hint, 42},       {"printbtn", K::Hint, 43},        {"FontMBtn", K::Hint, 44},
      {"FontPbtn", K::Hint, 45},         {"popuptext", K::Hint, 103},      {"GoForward1", K::Caption, 104},
      {"forwardbutton", K::Hint, 105},   {"forwardbutton", K::Caption, 106},
      {"Bcclose", K::Caption, 47},
  };
  return slots;
}

const std::vector<TTextSlot>& SearchWindowTexts() {
  using K = TTextKind;
  static const std::vector<TTextSlot> slots = {
      {"close1", K::Caption, 47},    {"close1", K::Hint, 52},     {"close2", K::Caption, 47},
      {"close2", K::Hint, 52},       {"Cimages", K::Caption, 21}, {"TNot", K::FullTextTab, 32},
      {"findbtn", K::Caption, 32},   {"nextbtn", K::Caption, 48}, {"nextbtn", K::Hint, 51},
      {"PrintBtn", K::Caption, 49},  {"PrintBtn", K::Hint, 53},   {"CancelBtn", K::Caption, 59},
      {"TNot", K::KeywordTab, 73},   {"Label1", K::Caption, 74},  {"Label2", K::Caption, 75},
      {"displayBtn", K::Caption, 76}, {"Label3", K::Caption, 77}, {"CCase", K::Caption, 78},
  };
  return slots;
}
