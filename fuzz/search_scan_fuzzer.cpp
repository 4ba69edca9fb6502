// The search window's readers of publication bytes: the full-text scan of a
// page, the keyword index lookup, the choice of the pages to read from a
// member list (the page's lines) with the words as an excluded page, and
// the keyword page's order of a keyword list (the page's lines) with the
// words typed. The first byte splits the input into the words (or keyword)
// and the page (or index).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/line_list.h"
#include "platform/core/text.h"
#include "viewer/search_scan/full_text_scan.h"
#include "viewer/search_scan/keyword_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t split = std::min<size_t>(data[0] % 16, size - 1);
  const std::string words(reinterpret_cast<const char*>(data + 1), split);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);
  ScanPage(bytes, words, (data[0] & 0x10) != 0);
  KeywordPagePath(bytes, words);
  std::vector<std::string> members;
  for (size_t at = 0; at <= bytes.size() && members.size() < 4096;) {
    size_t end = std::min(bytes.find('\n', at), bytes.size());
    members.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  const std::vector<size_t> pages = SearchedPages(members, "\\", {words});
  for (size_t k = 1; k < pages.size(); ++k)
    if (pages[k] <= pages[k - 1]) __builtin_trap();  // in list order, each once
  // The row the words lead to is the first that begins with them.
  const TKeywordOrder order(TLineList::Split(bytes, 4096));
  const long row = order.FirstWithPrefix(words);
  const std::string lower_words = AnsiLowerCase(words);
  auto begins = [&](size_t r) { return AnsiLowerCase(std::string(order[r])).rfind(lower_words, 0) == 0; };
  if (row >= 0 && !begins(static_cast<size_t>(row))) __builtin_trap();
  for (size_t r = 0; r < order.size() && r < static_cast<size_t>(row < 0 ? order.size() : row); ++r)
    if (begins(r) || order[r].empty()) __builtin_trap();
  return 0;
}
