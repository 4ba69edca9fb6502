// An image cache: a sorted list from image key (the trimmed, upper-cased
// image name) to TBitmapItem. Each viewer control has one of its own (the
// viewers of a frame viewer's frames share theirs), whose limit is that
// viewer's ImageCacheCount. Its documents fetch images through it, image
// objects release them by name when they are destroyed, and each new
// document ages the entries so that images unused by the last few documents
// are dropped.
#pragma once

#include <memory>
#include <string>

#include "engine/images/picture.h"
#include "platform/core/string_list.h"

class TBitmapItem : public TObject {
 public:
  TBitmapItem(TPictureBase* image, int kind, TPictureBase* mask)
      : Transp(static_cast<unsigned char>(kind)), MImage(image), Mask(mask) {}

  int AccessCount = 0;  // document loads since the entry was last used
  int UsageCount = 0;   // current users
  unsigned char Transp; // transparency kind
  std::unique_ptr<TPictureBase> MImage;
  std::unique_ptr<TPictureBase> Mask;
};

class TStringBitmapList {
 public:
  TStringBitmapList();
  ~TStringBitmapList();
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;

  // The key an image name is cached under: trimmed and upper-cased. Every
  // look-up, insert and release goes through it, so " pic.gif " and
  // "PIC.GIF" are one entry.
  static std::string KeyOf(const std::string& name);

  int Count() const { return list_.Count(); }
  const std::string& Strings(int index) const { return list_.Strings(index); }
  TBitmapItem* Items(int index) const;
  // The index of a name (normalised), or -1.
  int IndexOf(const std::string& name) const;

  // Takes the item under the name's key with one more user. A key already
  // present is not replaced: the result is -1 and the item stays the
  // caller's.
  int AddObject(const std::string& name, TBitmapItem* item);
  // Access count 0, usage count + 1; returns the image.
  TPictureBase* GetImage(int index);
  // One user fewer for the name's entry, when it is cached.
  void DecUsage(const std::string& name);
  void SetCacheCount(int n);
  int CacheCount() const { return limit_; }
  // Called before every document load: ages every entry and drops those
  // unused for more than the limit's loads.
  void BumpAndPurge();
  // Drops every entry not in use.
  void PurgeUnused();
  void Clear();

 private:
  void DropIf(bool (*test)(const TBitmapItem&, int), int n);
  TStringList list_;
  int limit_ = 4;
};
