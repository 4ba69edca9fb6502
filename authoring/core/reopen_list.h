// The reopen list of the main window: the five most recently opened or
// saved project files, newest first, all lower case. Entry 5 is always
// empty; an empty entry marks a free place, and the list shown stops at the
// first one.
#pragma once

#include <array>
#include <string>
#include <vector>

class TReopenList {
 public:
  static constexpr int kShown = 5;

  // Entry i (0..5).
  const std::string& Entry(int i) const { return entries_.at(static_cast<size_t>(i)); }
  void SetEntry(int i, const std::string& name) { entries_.at(static_cast<size_t>(i)) = name; }

  // agregarReopen: the lower-cased name goes to the top; entries equal to
  // it are removed first, and the fifth entry drops out.
  void Add(const std::string& name);
  // The entry equal to name is removed, the later ones move up.
  void Remove(const std::string& name);
  // The entries shown in the File menu: 0..4 up to the first empty one.
  std::vector<std::string> Shown() const;

 private:
  void RemoveAt(size_t i);
  std::array<std::string, 6> entries_;
};
