// TFreeList: a list that owns its items. Deleting an entry, clearing the list
// or destroying it frees the items first. Every document object of the engine
// lives in exactly one such list.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/exceptions.h"

template <class T>
class TFreeList {
 public:
  TFreeList() = default;
  virtual ~TFreeList() = default;
  TFreeList(const TFreeList&) = delete;
  TFreeList& operator=(const TFreeList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // The list takes ownership; nil items are kept as nil entries.
  int Add(T* item) {
    items_.emplace_back(item);
    return Count() - 1;
  }
  void Insert(int index, T* item) {
    CheckIndex(index, Count() + 1);
    items_.emplace(items_.begin() + index, item);
  }
  T* Items(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].get();
  }
  T* operator[](int index) const { return Items(index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }

  int IndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }
  // Frees the item at index and removes it.
  void Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
  }
  // Removes the item at index without freeing it; the caller owns it.
  T* Extract(int index) {
    CheckIndex(index, Count());
    T* item = items_[static_cast<size_t>(index)].release();
    items_.erase(items_.begin() + index);
    return item;
  }
  virtual void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit)
      throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  std::vector<std::unique_ptr<T>> items_;
};
