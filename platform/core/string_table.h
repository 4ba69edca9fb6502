// String tables: the programs' captions and messages by number, at most 255
// characters each, and the languages a table holds.
//
// Table format: a text file of Windows-1252 bytes, one entry per line: the
// decimal number, one TAB, then the text up to the end of the line exactly
// as it is shown (leading and trailing blanks count; a CR before the line
// feed is not part of it). Lines that are empty or begin with "#" are
// comments. Anything else is a broken line: no TAB, no number or a number
// outside 0..65535 before it, a number given twice, a text longer than 255
// characters. A broken line makes the whole table invalid: the reader
// raises EStringTableError naming the line, and the build runs the tables
// it compiles into the programs through this reader (tools/strcheck), so a
// broken table stops the build instead of losing a message at run time.
//
// A table of several languages keeps the text of language n under its
// number + 1000 x n, the languages in the order of kTableLanguages.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/exceptions.h"
#include "platform/core/stream.h"

// A broken line: Line() is its number (from 1), Why() what is wrong.
class EStringTableError : public Exception {
 public:
  EStringTableError(int line, const std::string& why)
      : Exception("String table line " + std::to_string(line) + ": " + why), line_(line), why_(why) {}
  const char* ClassName() const override { return "EStringTableError"; }
  int Line() const { return line_; }
  const std::string& Why() const { return why_; }

 private:
  int line_;
  std::string why_;
};

class TStringTable {
 public:
  static constexpr size_t kMaxLength = 255;

  TStringTable() = default;
  // Reads text (LoadFromString).
  explicit TStringTable(std::string_view text) { LoadFromString(text); }

  // Reads a whole table; a failed read keeps the table as it was.
  void LoadFromString(std::string_view text);
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& path);
  // A table registered as a resource of type "STRINGS".
  void LoadFromResource(const std::string& name);

  // The text of a number, empty when the table has none.
  std::string Text(int id) const;
  // The text of a base number in a language (LanguageIndex of code).
  std::string Text(int id, const std::string& language_code) const;
  bool Has(int id) const { return texts_.count(id) > 0; }
  size_t Count() const { return texts_.size(); }
  const std::map<int, std::string>& Entries() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::map<int, std::string> texts_;
};

// Language codes in table order: EN 0, SP 1, DU 2, FR 3, CA 4, GR 5, IT 6,
// PO 7.
constexpr int kLanguageCount = 8;
extern const char* const kTableLanguages[kLanguageCount];
// The index of a code compared exactly (case counts); any other code, the
// empty one included, is English (0).
int LanguageIndex(const std::string& code);
