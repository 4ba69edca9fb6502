// THistoryList: the history of a viewer, of a frame or of a frame viewer,
// the newest entry first. Entry Index is the one shown; the entries before
// it lie forward of it, those after it back. Each entry is one record (the
// page's name with its position and whatever else its owner keeps), so the
// parts of an entry cannot get out of step. Entries that leave the list are
// handed back, for their owner to free what they hold.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class Entry>
class THistoryList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const Entry& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  Entry& operator[](int i) { return entries_[static_cast<size_t>(i)]; }

  int Index() const { return index_; }
  // Whether Index names an entry (the shown one).
  bool HasCurrent() const { return index_ >= 0 && index_ < Count(); }
  Entry& Current() { return (*this)[index_]; }
  bool CanGoBack() const { return index_ + 1 < Count(); }
  bool CanGoForward() const { return index_ > 0; }
  void SetIndex(int index) { index_ = index; }

  // Drops the entries forward of the shown one, which becomes the newest.
  std::vector<Entry> DropForward() {
    auto end = entries_.begin() + std::clamp(index_, 0, Count());
    std::vector<Entry> dropped(entries_.begin(), end);
    entries_.erase(entries_.begin(), end);
    index_ = 0;
    return dropped;
  }
  // Puts Entry in front as the one shown.
  void PushFront(Entry entry) {
    entries_.insert(entries_.begin(), std::move(entry));
    index_ = 0;
  }
  // Drops the oldest entries, all from Max on.
  std::vector<Entry> TrimTo(int max) {
    if (Count() <= max) return {};
    std::vector<Entry> dropped(entries_.begin() + std::max(max, 0), entries_.end());
    entries_.resize(static_cast<size_t>(std::max(max, 0)));
    return dropped;
  }
  std::vector<Entry> Clear() {
    std::vector<Entry> dropped = std::move(entries_);
    entries_.clear();
    index_ = 0;
    return dropped;
  }
  template <class Pred>
  bool Any(Pred pred) const {
    return std::any_of(entries_.begin(), entries_.end(), pred);
  }

 private:
  std::vector<Entry> entries_;
  int index_ = 0;
};
