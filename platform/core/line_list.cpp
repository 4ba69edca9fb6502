/*
 * Builds line lists that never change once made: Split, Without and the initializer list fill one
 * TData block, which Of wraps in a shared pointer. Split and Without measure in a first pass and
 * then fill storage reserved to the exact size.
 */
#include "platform/core/line_list.h"

TLineList TLineList::Of(std::unique_ptr<TData> data) {
  TLineList out;
  // An empty block is dropped, so an empty list has no data and size() is 0.
  if (!data->ends.empty()) out.data_ = std::move(data);
  return out;
}

TLineList::TLineList(std::initializer_list<std::string_view> lines) {
  auto data = std::make_unique<TData>();
  for (std::string_view line : lines) {
    data->bytes += line;
    data->ends.push_back(data->bytes.size());
  }
  *this = Of(std::move(data));
}

TLineList TLineList::Split(std::string_view text, size_t max_lines, bool* cut) {
  // Measured first, so that the block and the ends are made once at their
  // size: growing them step by step would hold the old and the new.
  size_t bytes = 0, lines = 0;
  ForEachLine(text, max_lines, [&](std::string_view line) {
    bytes += line.size();
    ++lines;
  });
  auto data = std::make_unique<TData>();
  data->bytes.reserve(bytes);
  data->ends.reserve(lines);
  const bool left_out = ForEachLine(text, max_lines, [&](std::string_view line) {
    data->bytes += line;
    data->ends.push_back(data->bytes.size());
  });
  if (cut) *cut = left_out;
  return Of(std::move(data));
}

std::string_view TLineList::operator[](size_t i) const {
  const size_t start = i == 0 ? 0 : data_->ends[i - 1];
  return std::string_view(data_->bytes).substr(start, data_->ends[i] - start);
}

// drop is called twice for each line, and the reserved sizes assume it gives the same answer both
// times.
TLineList TLineList::Without(const std::function<bool(std::string_view)>& drop) const {
  size_t bytes = 0, lines = 0;
  for (size_t i = 0; i < size(); ++i)
    if (!drop((*this)[i])) {
      bytes += (*this)[i].size();
      ++lines;
    }
  // When nothing is dropped, the result is a copy that shares this block.
  if (lines == size()) return *this;
  auto data = std::make_unique<TData>();
  data->bytes.reserve(bytes);
  data->ends.reserve(lines);
  for (size_t i = 0; i < size(); ++i)
    if (!drop((*this)[i])) {
      data->bytes += (*this)[i];
      data->ends.push_back(data->bytes.size());
    }
  return Of(std::move(data));
}

std::vector<std::string> TLineList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}
