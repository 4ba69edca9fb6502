/*
 * Loads a table of numbered texts: each line is a number, a TAB and a text, and '#' lines and
 * empty lines are skipped. LoadFromString parses into a local map and replaces texts_ only at the
 * end. A bad line is reported with its line number through EStringTableError and leaves the table
 * as it was. The stream, file and resource loaders all read their bytes and hand them to
 * LoadFromString. Each language's texts sit 1000 numbers above the previous language's, and
 * Text(id, language_code) uses this layout.
 */
#include "platform/core/string_table.h"

const char* const kTableLanguages[kLanguageCount] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"};

int LanguageIndex(const std::string& code) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (code == kTableLanguages[i]) return i;
  // An unknown code, compared exactly and with case, falls back to index 0.
  return 0;
}

namespace {

constexpr int kMaxNumber = 65535;

// The number before the TAB, or -1 when that is no number of a table.
int EntryNumber(std::string_view digits) {
  // More than five digits is rejected before parsing, so n cannot overflow. "70000" passes that
  // check but exceeds kMaxNumber, so it gives -1.
  if (digits.empty() || digits.size() > 5) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n <= kMaxNumber ? n : -1;
}

}  // namespace

void TStringTable::LoadFromString(std::string_view text) {
  std::map<int, std::string> loaded;
  size_t pos = 0;
  int line_no = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Lines are split at LF, and a trailing CR is dropped, so CR LF files parse the same way.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) throw EStringTableError(line_no, "no TAB after the number");
    const int id = EntryNumber(line.substr(0, tab));
    if (id < 0) throw EStringTableError(line_no, "no number from 0 to 65535 before the TAB");
    if (loaded.count(id) != 0) throw EStringTableError(line_no, "number " + std::to_string(id) + " given twice");
    std::string_view value = line.substr(tab + 1);
    if (value.size() > kMaxLength) throw EStringTableError(line_no, "text longer than 255 characters");
    loaded.emplace(id, std::string(value));
  }
  // Assigned only after every line parsed, so a throw above leaves the old texts in place.
  texts_ = std::move(loaded);
}

void TStringTable::LoadFromStream(TStream& stream) {
  int64_t n = stream.Size() - stream.Position();
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) stream.ReadBuffer(text.data(), n);
  LoadFromString(text);
}

void TStringTable::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStringTable::LoadFromResource(const std::string& name) {
  TResourceStream r(name, "STRINGS");
  LoadFromStream(r);
}

std::string TStringTable::Text(int id) const {
  auto it = texts_.find(id);
  // A missing number gives an empty string, not an error.
  return it == texts_.end() ? std::string() : it->second;
}

// The language's index picks a block of 1000: id 12 in "FR" (index 3) reads entry 3012, and an
// unknown code reads entry 12.
std::string TStringTable::Text(int id, const std::string& language_code) const {
  return Text(id + 1000 * LanguageIndex(language_code));
}
