// The keyword page's list: the keywords of a publication's keyword list in
// the order a sorted list box shows them (without regard to case,
// Windows-1252 letters included; keywords equal but for case keep their
// order in the list), empty keywords left out, and the row where the
// letters typed lead. Every keyword is read where the list keeps it, none
// is copied: beside the list itself the page costs four bytes a keyword.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/line_list.h"

class TKeywordOrder {
 public:
  TKeywordOrder() = default;
  explicit TKeywordOrder(TLineList keywords);

  size_t size() const { return rows_.size(); }
  std::string_view operator[](size_t row) const { return keywords_[rows_[row]]; }

  // The first row whose keyword begins with prefix without regard to case;
  // -1 when there is none.
  long FirstWithPrefix(std::string_view prefix) const;

 private:
  TLineList keywords_;
  std::vector<uint32_t> rows_;  // positions in keywords_, in the page's order
};
