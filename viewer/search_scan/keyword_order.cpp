#include "viewer/search_scan/keyword_order.h"

#include <algorithm>

#include "platform/core/text.h"

namespace {

// a before b, each byte compared in its lower case form.
bool LowerLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = AnsiLowerChar(static_cast<unsigned char>(a[i]));
    const unsigned char y = AnsiLowerChar(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

TKeywordOrder::TKeywordOrder(TLineList keywords) : keywords_(std::move(keywords)) {
  rows_.reserve(keywords_.size());
  for (size_t i = 0; i < keywords_.size(); ++i)
    if (!keywords_[i].empty()) rows_.push_back(static_cast<uint32_t>(i));
  std::stable_sort(rows_.begin(), rows_.end(),
                   [this](uint32_t a, uint32_t b) { return LowerLess(keywords_[a], keywords_[b]); });
}

long TKeywordOrder::FirstWithPrefix(std::string_view prefix) const {
  // The keywords that begin with prefix follow one another from the first
  // one not before it.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), prefix,
                             [this](uint32_t row, std::string_view p) { return LowerLess(keywords_[row], p); });
  if (it == rows_.end()) return -1;
  const std::string_view keyword = keywords_[*it];
  if (keyword.size() < prefix.size() || LowerLess(prefix, keyword.substr(0, prefix.size()))) return -1;
  return static_cast<long>(it - rows_.begin());
}
