/*
 * Keeps images under normalised names with two counters per entry: UsageCount for current users
 * and AccessCount for document loads since the entry was last fetched. AddObject and GetImage
 * raise UsageCount, and DecUsage lowers it. BumpAndPurge ages every entry, then drops the stale
 * entries that no one uses.
 */
#include "engine/images/image_cache.h"

#include "engine/base/engine_utils.h"
#include "platform/core/text.h"

TStringBitmapList::TStringBitmapList() : list_(true) {
  // Sorted and case-sensitive; keys are already upper-cased by KeyOf, so an exact-key search is
  // enough.
  list_.SetCaseSensitive(true);
  list_.SetSorted(true);
}

TStringBitmapList::~TStringBitmapList() { Clear(); }

std::string TStringBitmapList::KeyOf(const std::string& name) {
  return Trim(UpperCase(name));
}

TBitmapItem* TStringBitmapList::Items(int index) const {
  return static_cast<TBitmapItem*>(list_.Objects(index));
}

int TStringBitmapList::IndexOf(const std::string& name) const {
  return list_.IndexOf(KeyOf(name));
}

int TStringBitmapList::AddObject(const std::string& name, TBitmapItem* item) {
  std::string key = KeyOf(name);
  // Empty keys and duplicates are refused, so each key names one item.
  if (key.empty() || list_.IndexOf(key) >= 0) return -1;
  int index = list_.AddObject(key, item);
  if (item) ++item->UsageCount;
  return index;
}

TPictureBase* TStringBitmapList::GetImage(int index) {
  TBitmapItem* item = Items(index);
  // Fetching resets the age, so an image used by the current document survives the next purges.
  item->AccessCount = 0;
  ++item->UsageCount;
  return item->MImage.get();
}

void TStringBitmapList::DecUsage(const std::string& name) {
  int index = IndexOf(name);
  if (index >= 0) --Items(index)->UsageCount;
}

void TStringBitmapList::DropIf(bool (*test)(const TBitmapItem&, int), int n) {
  // Walks backwards so that a delete does not shift entries still to be visited.
  for (int i = list_.Count() - 1; i >= 0; --i)
    if (test(*Items(i), n)) list_.Delete(i);
}

void TStringBitmapList::SetCacheCount(int n) {
  DropIf([](const TBitmapItem& it, int limit) { return it.AccessCount > limit && it.UsageCount <= 0; },
         n);
  limit_ = n;
}

void TStringBitmapList::BumpAndPurge() {
  for (int i = 0; i < list_.Count(); ++i) ++Items(i)->AccessCount;
  // With limit 4, an unused entry is dropped at the fifth load that does not fetch it, when
  // AccessCount reaches 5.
  DropIf([](const TBitmapItem& it, int limit) { return it.AccessCount > limit && it.UsageCount < 1; },
         limit_);
}

void TStringBitmapList::PurgeUnused() {
  DropIf([](const TBitmapItem& it, int) { return it.UsageCount < 1; }, 0);
}

void TStringBitmapList::Clear() { list_.Clear(); }
