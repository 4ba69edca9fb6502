/*
 * Parses the built-in string table into numbered texts and serves them by language. Each line
 * "number TAB text" stores the text under that number, and text id for the language at position i
 * among eight codes is read from number id + 1000 * i. One lazily built TLangStrings serves the
 * free functions, which also place toolbar buttons by a per-language width.
 */
#include "viewer/core/lang_strings.h"

// Defined by the source generated from resources/viewer/strings.txt.
const unsigned char* ViewerStringTable_data();
unsigned long ViewerStringTable_size();

namespace {

constexpr const char* kCodes[] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"};

// The number before the TAB, or -1 when the text before it is not a number.
int LineNumber(std::string_view digits) {
  // At most seven digits, so n stays below 10,000,000 and fits an int.
  if (digits.empty() || digits.size() > 7) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

int LanguageIndex(const std::string& code) {
  for (int i = 0; i < 8; ++i)
    if (code == kCodes[i]) return i;
  // An unknown code falls back to index 0, the first code's texts.
  return 0;
}

TLangStrings::TLangStrings(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and '#' lines, lines without a TAB and non-numeric keys are skipped; a repeated number
    // keeps the later text.
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    int number = LineNumber(line.substr(0, tab));
    if (number < 0) continue;
    texts_[number] = std::string(line.substr(tab + 1, kMaxLength));
  }
}

std::string TLangStrings::Raw(int number) const {
  auto it = texts_.find(number);
  return it == texts_.end() ? std::string() : it->second;
}

std::string TLangStrings::Text(int id) const {
  // Example: id 5 with code "SP" (index 1) reads number 1005; a missing number gives "".
  return Raw(id + 1000 * LanguageIndex(code_));
}

std::string_view ViewerStringTableText() {
  return std::string_view(reinterpret_cast<const char*>(ViewerStringTable_data()), ViewerStringTable_size());
}

TLangStrings& ViewerLangStrings() {
  static TLangStrings strings(ViewerStringTableText());
  return strings;
}

void SetLanguageCode(const std::string& code) { ViewerLangStrings().SetLanguageCode(code); }

const std::string& LanguageCode() { return ViewerLangStrings().LanguageCode(); }

std::string loadLangString(int id) { return ViewerLangStrings().Text(id); }

int LanguageButtonWidth(const std::string& code) {
  if (code == "DU" || code == "GR") return 60;
  if (code == "SP") return 50;
  return 45;
}

TToolbarLefts ToolbarButtonLefts(const std::string& code, int home_left) {
  const int w = LanguageButtonWidth(code);
  TToolbarLefts t{};
  t.home = home_left;
  t.back = t.home + w;
  t.forward = t.back + w;
  t.find = t.forward + w;
  t.find_all = t.find + w;
  t.print = t.find_all + w;
  t.font_minus = t.print + w;
  // Example: code "DU" and home_left 0 put back at 60, find_all at 240, print at 300 and
  // font_minus at 360.
  t.font_plus = t.font_minus + kFontButtonWidth;
  return t;
}
