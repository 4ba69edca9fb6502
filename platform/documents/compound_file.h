// The directory of a compound file (the container of the old binary office
// documents: a file system of storages and streams in fixed-size sectors),
// read as the look-at rule needs it: the header, the sector allocation
// table and the directory's own chain of sectors followed as a reader of
// the format follows them, every sector number and every link of the
// directory's tree checked, so that a name counts only where a reader would
// find it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/byte_source.h"

struct TCompoundEntry {
  enum TType : uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };
  std::string name;  // lower-cased; characters beyond Latin-1 as "?"
  uint8_t type = Unused;
  uint32_t left = 0, right = 0, child = 0;  // entry numbers, 0xFFFFFFFF for none
};

class TCompoundFile {
 public:
  // The directory of content; nothing when content is no compound file or
  // its directory cannot be followed.
  static std::optional<TCompoundFile> Read(const TByteSource& content);

  // Every entry of the directory, the root first.
  const std::vector<TCompoundEntry>& Entries() const { return entries_; }
  // The entries directly in the storage (its tree of children), in no
  // particular order.
  std::vector<const TCompoundEntry*> Children(size_t storage) const;

 private:
  std::vector<TCompoundEntry> entries_;
};
