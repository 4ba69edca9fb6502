/*
 * Decides whether a page's first bytes declare UTF-8 by walking its tags in order, and turns such
 * a page into Windows-1252 text for its readers. CharsetIn pulls the charset value out of one META
 * tag's text.
 */
#include "platform/core/charset_declaration.h"

#include "platform/core/text.h"
#include "platform/core/windows1252.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The charset a META tag's text names ("utf-8"), lower-cased; "" when it
// names none. The name "charset" may stand as an attribute or inside the
// content of a Content-Type META.
std::string CharsetIn(std::string_view tag) {
  std::string value;
  // The first "charset" followed by "=" gives the value; a "charset" with no "=" after it is
  // passed over.
  for (size_t i = 0; i + 7 <= tag.size(); ++i) {
    if (!StartsWithTextAt(tag, i, "charset")) continue;
    size_t k = i + 7;
    while (k < tag.size() && IsBlank(tag[k])) ++k;
    if (k >= tag.size() || tag[k] != '=') continue;
    ++k;
    while (k < tag.size() && (IsBlank(tag[k]) || tag[k] == '"' || tag[k] == '\'')) ++k;
    // Blanks and quotes before the value are skipped, and the value ends at a blank, quote, ";",
    // "/" or ">". For example, content="text/html; charset=UTF-8" gives "utf-8".
    while (k < tag.size() && !IsBlank(tag[k]) && tag[k] != '"' && tag[k] != '\'' && tag[k] != ';' &&
           tag[k] != '/' && tag[k] != '>')
      value += tag[k++];
    break;
  }
  return LowerCase(value);
}

}  // namespace

bool DeclaresUtf8(std::string_view head) {
  if (head.size() > kCharsetScanBytes) head = head.substr(0, kCharsetScanBytes);
  if (head.substr(0, 3) == "\xEF\xBB\xBF") return true;
  for (size_t i = head.find('<'); i != std::string_view::npos; i = head.find('<', i + 1)) {
    if (StartsWithTextAt(head, i, "<!--")) {
      size_t end = head.find("-->", i + 4);
      // An unclosed comment hides the rest of the head, so nothing is declared.
      if (end == std::string_view::npos) return false;
      i = end + 2;
    } else if (StartsWithTextAt(head, i, "<body") || StartsWithTextAt(head, i, "<frameset")) {
      return false;
    } else if (StartsWithTextAt(head, i, "<meta") && i + 5 < head.size() &&
               (IsBlank(head[i + 5]) || head[i + 5] == '/')) {
      size_t end = head.find('>', i);
      if (end == std::string_view::npos) end = head.size();
      const std::string charset = CharsetIn(head.substr(i + 5, end - i - 5));
      // The first META that names any charset decides.
      if (!charset.empty()) return charset == "utf-8" || charset == "utf8";
      // On a META with no "charset" the search goes on after it.
      i = end == head.size() ? end - 1 : end;
    }
  }
  return false;
}

std::string_view PageText(std::string_view page, std::string& decoded) {
  if (!DeclaresUtf8(page)) return page;
  decoded = Utf8ToAnsi(page);
  return decoded;
}
