#include "viewer/search_scan/full_text_scan.h"

#include <unordered_set>

#include "platform/core/charset_declaration.h"
#include "platform/core/file_kinds.h"
#include "platform/core/text.h"

namespace {

// The byte with its case forms, as the search compares them.
struct TCaseForms {
  std::string exact, lower, upper;
};

bool Matches(const TCaseForms& w, size_t k, char c, bool match_case) {
  if (match_case) return c == w.exact[k];
  return c == w.lower[k] || c == w.upper[k];
}

std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the tag at i ("<" to the ">" at end) is the start tag of name: the
// letters after "<" are exactly the name.
bool IsStartTag(std::string_view text, size_t i, size_t end, std::string_view name) {
  return StartsWithTextAt(text, i + 1, name) && i + 1 + name.size() <= end && !IsLetter(text[i + 1 + name.size()]);
}

// Whether a start tag closes itself: its last character before ">", blanks
// aside, is "/".
bool ClosesItself(std::string_view text, size_t i, size_t end) {
  size_t k = end;
  while (k > i + 1 && IsBlank(text[k - 1])) --k;
  return text[k - 1] == '/';
}

// Where the content of a style sheet or script that starts at i ends: after
// its end tag end_name ("</style") in any case, not followed by a letter
// or "/", with blanks allowed before the ">". Nothing inside is a tag or a
// comment; without an end tag the content runs to the end of the text.
size_t AfterContent(std::string_view text, size_t i, std::string_view end_name) {
  for (size_t at = text.find("</", i); at != std::string_view::npos; at = text.find("</", at + 1)) {
    size_t k = at + end_name.size();
    if (!StartsWithTextAt(text, at, end_name) || (k < text.size() && (text[k] == '/' || IsLetter(text[k]))))
      continue;
    while (k < text.size() && IsBlank(text[k])) ++k;
    if (k < text.size() && text[k] == '>') return k + 1;
  }
  return text.size();
}

// Where the markup that begins with the "<" at i ends, npos when it is
// never closed. A comment ("<!--") ends at "--" followed by more hyphens
// and blanks and ">"; any other tag at the next ">". A style sheet or a
// script goes on to its end tag: none of it is text.
size_t AfterMarkup(std::string_view text, size_t i) {
  if (StartsWithTextAt(text, i, "<!--")) {
    for (size_t at = text.find("--", i + 4); at != std::string_view::npos; at = text.find("--", at)) {
      at += 2;
      while (at < text.size() && text[at] == '-') ++at;
      while (at < text.size() && IsBlank(text[at])) ++at;
      if (at < text.size() && text[at] == '>') return at + 1;
    }
    return std::string_view::npos;
  }
  const size_t end = text.find('>', i + 1);
  if (end == std::string_view::npos) return end;
  if (IsStartTag(text, i, end, "script")) return AfterContent(text, end + 1, "</script");
  if (IsStartTag(text, i, end, "style") && !ClosesItself(text, i, end))
    return AfterContent(text, end + 1, "</style");
  return end + 1;
}

}  // namespace

TScanResult ScanPage(std::string_view page, std::string_view words, bool match_case) {
  if (words.empty()) return TScanResult::NotFound;
  const TCaseForms w{std::string(words), AnsiLowerCase(std::string(words)), AnsiUpperCase(std::string(words))};
  // The text as the page shows it: a page that declares UTF-8 is read as
  // its characters, as the engine reads it.
  std::string decoded;
  const std::string_view text = PageText(page, decoded);
  const size_t n = text.size();
  // The text begins after the page's first tag.
  const size_t first = text.find('<');
  if (first == std::string_view::npos) return TScanResult::NotFound;
  size_t i = AfterMarkup(text, first);
  if (i == std::string_view::npos) return TScanResult::NotFound;
  for (;;) {
    if (i >= n) return TScanResult::NotFound;
    if (text[i] == '<') {
      i = AfterMarkup(text, i);
      if (i == std::string_view::npos) return TScanResult::UnclosedTag;
      continue;
    }
    if (!Matches(w, 0, text[i++], match_case)) continue;
    // The rest of the words must follow at once; on a mismatch the scan
    // goes on after this first character.
    size_t k = 1;
    while (k < w.exact.size() && i - 1 + k < n && Matches(w, k, text[i - 1 + k], match_case)) ++k;
    if (k == w.exact.size()) return TScanResult::Found;
  }
}

bool ExcludedFromSearch(const std::string& member, const std::string& base_dir,
                        const std::vector<std::string>& exclusions) {
  if (exclusions.empty()) return false;
  const std::string lower = AnsiLowerCase(member);
  for (const auto& e : exclusions)
    if (!e.empty() && AnsiLowerCase(base_dir + e) == lower) return true;
  return false;
}

std::vector<size_t> SearchedPages(const std::vector<std::string>& members, const std::string& base_dir,
                                  const std::vector<std::string>& exclusions) {
  std::unordered_set<std::string> excluded, seen;
  for (const std::string& e : exclusions)
    if (!e.empty()) excluded.insert(AnsiLowerCase(base_dir + e));
  std::vector<size_t> pages;
  for (size_t i = 0; i < members.size(); ++i) {
    if (!IsPageName(members[i])) continue;
    std::string lower = AnsiLowerCase(members[i]);
    if (excluded.count(lower) == 0 && seen.insert(std::move(lower)).second) pages.push_back(i);
  }
  return pages;
}

std::string DamagedPageNames(const std::vector<std::string>& names) {
  constexpr size_t kNamed = 3;
  std::string out;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > kNamed) out += ", \x85 (" + std::to_string(names.size()) + ")";
  return out;
}

std::string KeywordPagePath(std::string_view index, const std::string& keyword) {
  const std::string wanted = AnsiLowerCase(Trimmed(keyword));
  if (wanted.empty()) return "";
  size_t start = 0;
  while (start <= index.size()) {
    size_t end = index.find('\n', start);
    if (end == std::string_view::npos) end = index.size();
    std::string_view record = index.substr(start, end - start);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    size_t tab = record.find('\t');
    if (tab != std::string_view::npos) {
      std::string_view fields = record.substr(tab + 1);
      size_t f = 0;
      while (f <= fields.size()) {
        size_t next = fields.find('\t', f);
        if (next == std::string_view::npos) next = fields.size();
        if (AnsiLowerCase(Trimmed(fields.substr(f, next - f))) == wanted) {
          std::string_view path = record.substr(0, tab);
          return path.size() > 2 ? std::string(path.substr(2)) : std::string();
        }
        f = next + 1;
      }
    }
    start = end + 1;
  }
  return "";
}
