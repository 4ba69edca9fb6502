#include "authoring/core/string_table.h"

#include <map>
#include <string_view>

// Defined by the source generated from resources/authoring/strings.txt.
std::string_view AuthoringStringTableText();

namespace {

// Lines "number<TAB>text"; empty lines and lines beginning with "#" are
// skipped, and so is anything that does not start with a number and a TAB.
std::map<int, std::string> ParseTable(std::string_view text) {
  std::map<int, std::string> table;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    i = end + 1;
    size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string_view::npos || tab == 0) continue;
    int id = 0;
    bool digits = true;
    for (char c : line.substr(0, tab)) {
      if (c < '0' || c > '9' || id > 9999999) {
        digits = false;
        break;
      }
      id = id * 10 + (c - '0');
    }
    if (!digits) continue;
    table[id] = std::string(line.substr(tab + 1, 255));
  }
  return table;
}

}  // namespace

std::string loadResString(int id) {
  static const std::map<int, std::string> table = ParseTable(AuthoringStringTableText());
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}
