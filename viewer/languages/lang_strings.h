// The viewer's captions and messages in eight languages. Every text the
// viewer shows of its own comes from one string table (resources/viewer/
// strings.txt, compiled into the program) in which a text of language n is
// stored under its number + 1000 x n. The publication's LANGUAGE setting
// chooses the language; any code but the eight listed gives English.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/string_table.h"

// A string table with a current language. The table is read by the one
// reader of platform/core/string_table.h (texts of at most 255 characters;
// a broken line raises EStringTableError, and the build refuses a broken
// table); LanguageIndex gives a code's place in it.
class TLangStrings {
 public:
  static constexpr size_t kMaxLength = TStringTable::kMaxLength;

  explicit TLangStrings(std::string_view table_text) : table_(table_text) {}

  void SetLanguageCode(const std::string& code) { code_ = code; }
  const std::string& LanguageCode() const { return code_; }

  // The text of the base id in the current language; empty when the table
  // has none.
  std::string Text(int id) const { return table_.Text(id, code_); }
  // The text stored under exactly this number.
  std::string Raw(int number) const { return table_.Text(number); }
  const std::map<int, std::string>& Entries() const { return table_.Entries(); }

 private:
  TStringTable table_;
  std::string code_ = "EN";
};

// The bytes of resources/viewer/strings.txt as compiled into the program.
std::string_view ViewerStringTableText();

// The program's table (built on first use) with its current language.
TLangStrings& ViewerLangStrings();

// The current publication's language code ("EN" until a publication sets it).
void SetLanguageCode(const std::string& code);
const std::string& LanguageCode();

// The text of a base id in the current language, at most 255 characters;
// empty when the table has none.
std::string loadLangString(int id);

// A message the string table does not hold, given in the eight languages
// in table order: the text of the current language with each "%s" replaced
// in turn by the next argument.
using TLanguageTexts = const char* const[8];
std::string LanguageText(const TLanguageTexts& texts, std::initializer_list<std::string> args);

// Toolbar button width for a language: 60 for DU and GR, 50 for SP, 45 else.
int LanguageButtonWidth(const std::string& code);

// Left edges of the toolbar buttons for a language when the home button
// stays at home_left: home, back, forward, find, find-all and print each one
// button width after the one before; the font-size-down button one width
// after print and the font-size-up button right after it (the font buttons
// are 21 wide).
struct TToolbarLefts {
  int home, back, forward, find, find_all, print, font_minus, font_plus;
};
constexpr int kFontButtonWidth = 21;
TToolbarLefts ToolbarButtonLefts(const std::string& code, int home_left);

// The print question for a page title in the current language: text 2, the
// title and "?"; in Dutch "Wil je " + title + " afdrukken?" (the verb goes
// last, so the table's text 2 cannot be used there).
std::string PrintQuestion(const std::string& title);

// Which text of the table each window part shows, by the part's component
// (object) name. A tab is a page of the search window's notebook TNot.
enum class TTextKind { Caption, Hint, KeywordTab, FullTextTab };
struct TTextSlot {
  const char* component;
  TTextKind kind;
  int id;
};
// The main window's captions and hints in the order they are set when a
// publication is opened, then the about box's close button.
const std::vector<TTextSlot>& MainWindowTexts();
// The search window's texts, set when it is created.
const std::vector<TTextSlot>& SearchWindowTexts();
