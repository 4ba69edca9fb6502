/*
 * Implements TStringList over a vector of text and object pairs. Every index access goes through
 * At, which throws EListError outside 0 to Count()-1. In a sorted list, FindSorted's binary search
 * drives AddObject and IndexOf, so the order must hold. SetSorted sorts before it sets the flag,
 * but SetString and InsertObject do not re-sort. When owns_objects_ is set, objects are deleted by
 * Delete, Clear, the destructor and a duplicate AddObject.
 */
#include "platform/core/string_list.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>

#include "platform/core/exceptions.h"
#include "platform/core/line_list.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"

TStringList::~TStringList() { Clear(); }

const TStringList::Item& TStringList::At(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return items_[static_cast<size_t>(i)];
}

TStringList::Item& TStringList::At(int i) {
  // The non-const overload reuses the const one's bounds check.
  return const_cast<Item&>(static_cast<const TStringList*>(this)->At(i));
}

void TStringList::SetString(int i, const std::string& s) { At(i).text = s; }

int TStringList::Compare(const std::string& a, const std::string& b) const {
  return case_sensitive_ ? a.compare(b) : AnsiCompareText(a, b);
}

// Finds the first position whose text is not below s, so among equal entries the leftmost is
// returned. For a, b, b, c and s = b, the search ends with lo = 1 and found true. On a miss, index
// is where s would be inserted to keep the order.
bool TStringList::FindSorted(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = Compare(items_[static_cast<size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

int TStringList::AddObject(const std::string& s, TObject* obj) {
  if (!sorted_) {
    items_.push_back({s, obj});
    return Count() - 1;
  }
  int index;
  // A duplicate in a sorted list is not added. The existing index is returned, and in an owning
  // list the passed object is deleted, since nothing else holds it.
  if (FindSorted(s, index)) {
    if (owns_objects_) delete obj;
    return index;
  }
  items_.insert(items_.begin() + index, {s, obj});
  return index;
}

void TStringList::InsertObject(int i, const std::string& s, TObject* obj) {
  if (i < 0 || i > Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  items_.insert(items_.begin() + i, {s, obj});
}

void TStringList::Delete(int i) {
  Item& it = At(i);
  if (owns_objects_) delete it.object;
  items_.erase(items_.begin() + i);
}

void TStringList::Clear() {
  if (owns_objects_)
    for (auto& it : items_) delete it.object;
  items_.clear();
}

void TStringList::Assign(const TStringList& other) {
  if (&other == this) return;
  Clear();
  // Copies the pointers, but an owning list then clears them, so it never deletes objects the
  // other list still holds.
  items_ = other.items_;
  if (owns_objects_)
    for (auto& it : items_) it.object = nullptr;
}

int TStringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int index;
    return FindSorted(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    const std::string& t = items_[static_cast<size_t>(i)].text;
    // Unsorted lists are searched in order, using CompareText when case-insensitive, and the first
    // match is returned.
    if (case_sensitive_ ? t == s : CompareText(t, s) == 0) return i;
  }
  return -1;
}

void TStringList::SetSorted(bool v) {
  // Sorting happens only when the flag is turned on; turning it off keeps the present order.
  if (v && !sorted_) Sort();
  sorted_ = v;
}

void TStringList::Sort() {
  // stable_sort keeps entries that compare equal in their current order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  // Sort a permutation, comparing by the entries' current indices.
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  // The comparer gets indices into the unchanged items_, so it may read Strings and Objects while
  // sorting. The items are rearranged only afterwards.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(items_[static_cast<size_t>(i)]);
  items_ = std::move(sorted);
}

std::string TStringList::Names(int i) const {
  const std::string& s = At(i).text;
  size_t eq = s.find('=');
  // An entry without '=' has an empty name.
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<size_t>(i)].text;
    size_t eq = s.find('=');
    // Only the text before the first '=' is compared, ignoring case, and the first match wins.
    if (eq != std::string::npos && CompareText(s.substr(0, eq), name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  int i = IndexOfName(name);
  if (i < 0) return std::string();
  const std::string& s = items_[static_cast<size_t>(i)].text;
  // The value is everything after the first '=', so "a=b=c" gives "b=c".
  return s.substr(s.find('=') + 1);
}

void TStringList::SetValue(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  // An empty value removes the entry rather than storing "name=".
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    SetString(i, name + "=" + value);
  } else {
    // In a sorted list, Add puts the new entry in its ordered place.
    Add(name + "=" + value);
  }
}

std::string TStringList::Text() const {
  std::string r;
  for (const auto& it : items_) r.append(it.text).append("\r\n");
  return r;
}

void TStringList::SetText(const std::string& text) {
  Clear();
  // Add respects sorting, so a sorted list drops duplicate lines while loading.
  ForEachLine(text, std::numeric_limits<size_t>::max(), [this](std::string_view line) { Add(std::string(line)); });
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads only from the stream's current position to its end.
  int64_t n = stream.Size() - stream.Position();
  std::string buf(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
  if (n > 0) stream.ReadBuffer(buf.data(), n);
  SetText(buf);
}

void TStringList::SaveToStream(TStream& stream) const { stream.WriteString(Text()); }

void TStringList::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStringList::SaveToFile(const std::string& path) const {
  TFileStream f(path, fmCreate);
  SaveToStream(f);
}
