#include "viewer/search_scan/full_text_scan.h"

#include <unordered_set>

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

}  // namespace

TScanResult ScanPage(std::string_view page, std::string_view words, bool match_case) {
  if (words.empty()) return TScanResult::NotFound;
  const TCaseForms w{std::string(words), AnsiLowerCase(std::string(words)), AnsiUpperCase(std::string(words))};
  const size_t n = page.size();
  // The text begins after the page's first tag.
  size_t first = page.find('<');
  if (first == std::string_view::npos) return TScanResult::NotFound;
  size_t close = page.find('>', first + 1);
  if (close == std::string_view::npos) return TScanResult::NotFound;
  size_t i = close + 1;
  for (;;) {
    if (i >= n) return TScanResult::NotFound;
    char c = page[i++];
    while (c == '<') {
      size_t end = page.find('>', i);
      if (end == std::string_view::npos) return TScanResult::UnclosedTag;
      i = end + 1;
      if (i >= n) return TScanResult::NotFound;
      c = page[i++];
    }
    if (!Matches(w, 0, c, match_case)) continue;
    // The rest of the words must follow at once; on a mismatch the scan
    // goes on after this first character.
    size_t k = 1;
    while (k < w.exact.size() && i - 1 + k < n && Matches(w, k, page[i - 1 + k], match_case)) ++k;
    if (k == w.exact.size()) return TScanResult::Found;
  }
}

bool IsSearchablePage(const std::string& member) {
  size_t dot = member.find_last_of(".\\/");
  if (dot == std::string::npos || member[dot] != '.') return false;
  return member.compare(dot, 4, ".htm") == 0 && member.size() - dot >= 4;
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
    if (!IsSearchablePage(members[i])) continue;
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
