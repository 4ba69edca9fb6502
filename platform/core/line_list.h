// TLineList: many lines of text kept as one block of bytes and the place
// where each line ends, so that a list of many short lines costs little
// more than its bytes (a list of std::string costs some 40 bytes besides
// each line's characters, and the allocator rounds each up). Copies share
// the one block: a list never changes once it is made, so a window may keep
// a copy of a publication's list for as long as it lives at no cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Calls line(text of the line) for each line of text, as TStringList reads
// text: a line ends at CR LF, CR or LF, and text after the last line end is
// a last line. At most max_lines lines; returns whether lines were left
// out.
template <typename F>
bool ForEachLine(std::string_view text, size_t max_lines, F&& line) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    if (count == max_lines) return true;
    ++count;
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string_view::npos) {
      line(text.substr(i));
      break;
    }
    line(text.substr(i, j - i));
    if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return false;
}

class TLineList {
 public:
  TLineList() = default;
  TLineList(std::initializer_list<std::string_view> lines);

  // The lines of text (ForEachLine), at most max_lines; cut (when given)
  // tells whether lines were left out.
  static TLineList Split(std::string_view text, size_t max_lines = SIZE_MAX, bool* cut = nullptr);

  size_t size() const { return data_ ? data_->ends.size() : 0; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const;

  // The list without the lines for which drop gives true.
  TLineList Without(const std::function<bool(std::string_view)>& drop) const;
  // Each line as a string of its own.
  std::vector<std::string> ToVector() const;

 private:
  struct TData {
    std::string bytes;          // the lines one after the other, no line ends
    std::vector<size_t> ends;   // where each line ends in bytes
  };
  static TLineList Of(std::unique_ptr<TData> data);

  std::shared_ptr<const TData> data_;
};
