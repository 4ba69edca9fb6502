/*
 * Turns a ROWS or COLS value into coded entries, divides an extent among them, and re-divides it
 * after a border drag. ParseDimensions feeds ComputeSizes, whose sizes the panels place.
 * SizesAfterDrag then rescales from the running border positions that the panel recorded. The
 * functions keep no state.
 */
#include "engine/frames/frameset_layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/engine_utils.h"

namespace FramesetLayout {

// "100, 2*, 30%, *" gives 100, -2, -130, -1. An empty item or one with no digits is a star weight
// of 1, so "" gives [-1] and "10," gives [10, -1]. A zero becomes 1, so "0" is one pixel.
std::vector<int> ParseDimensions(const std::string& value) {
  std::vector<int> entries;
  size_t i = 0, n = value.size();
  auto is_digit = [&](size_t k) { return k < n && value[k] >= '0' && value[k] <= '9'; };
  while (i <= n && static_cast<int>(entries.size()) < MaxEntries) {
    while (i < n && !is_digit(i) && value[i] != '*' && value[i] != ',') ++i;
    int entry;
    if (is_digit(i)) {
      int64_t v = 0;
      int digits = 0;
      while (is_digit(i)) {
        // v never passes INT32_MAX, so num fits an int. Further digits are still consumed but stop
        // changing v after twenty.
        if (digits < 20) v = std::min<int64_t>(v * 10 + (value[i] - '0'), INT32_MAX);
        ++digits;
        ++i;
      }
      int num = static_cast<int>(std::max<int64_t>(1, v));
      while (i < n && value[i] != '*' && value[i] != '%' && value[i] != ',') ++i;
      if (i < n && value[i] == '*')
        entry = -std::min(99, num);
      else if (i < n && value[i] == '%')
        entry = -static_cast<int>(std::min<int64_t>(1000, int64_t{num} + 100));
      else
        entry = std::min(num, MaxPixels);
    } else {
      entry = -1;
    }
    entries.push_back(entry);
    while (i < n && value[i] != ',') ++i;
    if (i >= n) break;
    ++i;  // past the ","
  }
  return entries;
}

// Extent 500 with entries [100, -130, -1] works out as follows: room 400, percent space min(150,
// 400) = 150, star unit 250, sizes 100, 150, 250. Pixels that do not fit are scaled down: extent
// 100 with [150, 50, -1] gives 75, 25, 0. Remainders of the integer division stay unassigned.
std::vector<int> ComputeSizes(const std::vector<int>& entries, int extent) {
  int pixels = 0, percents = 0, stars = 0;
  for (int e : entries) {
    if (IsPixels(e)) pixels += e;
    else if (IsPercent(e)) percents += -e - 100;
    else stars += -e;
  }
  std::vector<int> sizes(entries.size(), 0);
  int room = extent - pixels;
  if (room > 0) {
    int percent_space = percents > 0 ? std::min(MulDiv(extent, percents, 100), room) : 0;
    int star_unit = stars > 0 ? (room - percent_space) / stars : 0;
    for (size_t k = 0; k < entries.size(); ++k) {
      int e = entries[k];
      if (IsPixels(e)) sizes[k] = e;
      else if (IsPercent(e)) sizes[k] = MulDiv(-e - 100, percent_space, percents);
      else sizes[k] = -e * star_unit;
    }
  } else if (pixels > 0) {
    for (size_t k = 0; k < entries.size(); ++k)
      if (IsPixels(entries[k])) sizes[k] = std::max(0, MulDiv(entries[k], extent, pixels));
  }
  return sizes;
}

// For positions [100, 300], index 1, position 150 and total 300, the sizes are 150 and 150. With
// total 600 they would be 300 and 300. An index out of range re-derives the old sizes, and a last
// position of 0 or less gives all zeros.
std::vector<int> SizesAfterDrag(const std::vector<int>& border_positions, int index, int position,
                                int total) {
  std::vector<int> pos = border_positions;
  if (index >= 1 && index < static_cast<int>(pos.size())) pos[index - 1] = position;
  std::vector<int> sizes(pos.size(), 0);
  int last = pos.empty() ? 0 : pos.back();
  if (last <= 0) return sizes;
  int prev = 0;
  for (size_t k = 0; k < pos.size(); ++k) {
    sizes[k] = std::max(0, MulDiv(pos[k] - prev, total, last));
    prev = pos[k];
  }
  return sizes;
}

}  // namespace FramesetLayout
