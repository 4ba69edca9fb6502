/*
 * Keeps the reopen entries in a fixed array of six, shifting entries down to insert at the top and
 * up to close gaps.
 */
#include "authoring/core/reopen_list.h"

#include "platform/core/text.h"

void TReopenList::RemoveAt(size_t i) {
  // Later entries move up one place, and the last slot is cleared.
  for (; i + 1 < entries_.size(); ++i) entries_[i] = entries_[i + 1];
  entries_.back().clear();
}

void TReopenList::Add(const std::string& name) {
  std::string lowered = LowerCase(name);
  for (size_t i = 0; i < entries_.size();) {
    // i stays put after a removal, so neighbouring duplicates are all removed.
    if (!entries_[i].empty() && entries_[i] == lowered) RemoveAt(i);
    else ++i;
  }
  // Entries 0..3 move to 1..4, and the old entry 4 is overwritten.
  for (size_t i = kShown - 1; i > 0; --i) entries_[i] = entries_[i - 1];
  entries_[0] = lowered;
  entries_[kShown].clear();
}

void TReopenList::Remove(const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Compares name as given, without lower-casing it, and removes only the first match.
    if (!entries_[i].empty() && entries_[i] == name) {
      RemoveAt(i);
      return;
    }
  }
}

std::vector<std::string> TReopenList::Shown() const {
  std::vector<std::string> shown;
  for (int i = 0; i < kShown && !entries_[static_cast<size_t>(i)].empty(); ++i)
    shown.push_back(entries_[static_cast<size_t>(i)]);
  return shown;
}
