// A zip file as the look-at rule reads it (the container of the open office
// formats): strictly one zip file from its first byte to its last, its
// parts back to back from the start, then their directory, then the end
// record, with nothing before, between or after them, and each part named
// alike in its own header and in the directory. The end record is the last
// one in the file, the one a zip or Java archive reader finds first from
// the end. So every program sees the same parts, whether it reads the file
// from the front (as a program guessing a file's type does) or from the
// end (as an archive reader does). Archives of 64-bit sizes and split
// archives are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/byte_source.h"

struct TZipPart {
  std::string name;
  uint32_t flags = 0;   // bit 0: encrypted
  uint32_t method = 0;  // 0 stored, 8 deflated, others unread
  uint32_t compressed = 0, size = 0;
  int64_t header_at = 0;  // where its header begins in the file
  int64_t entry_at = 0;   // where its entry in the directory begins
  int64_t data_at = 0;    // where its data begins
};

// How far from a file's end a zip or Java archive reader looks for the end
// record: the record and the longest comment.
constexpr int64_t kZipTailBytes = 22 + 0xFFFF;

// Where content holds what a zip or Java archive reader may take for a
// record of an archive, whatever its version, disk or other fields say (a
// reader does not look at them): a part's header at the first byte, and an
// end record or a directory header in the last kZipTailBytes, where a
// reader looks for an archive's end; besides, in the first and the last
// kZipTailBytes, a part's header of a version and method a reader knows,
// as a reader that steps over a stub before an archive takes one. Their
// offsets, in order. Only those bytes are read, whatever the size of the
// file.
std::vector<int64_t> ZipSignatures(const TByteSource& content);

class TZipPackage {
 public:
  // The package content holds; nothing when it is not one zip file as
  // above. The package reads its parts from content, which must outlive it.
  static std::optional<TZipPackage> Read(const TByteSource& content);

  const std::vector<TZipPart>& Parts() const { return parts_; }
  // Where the end record begins.
  int64_t EndRecordAt() const { return end_at_; }
  const TZipPart* Find(const std::string& name) const;

  enum class TBytes {
    Whole,   // all of the part, as long as its header says
    Prefix,  // its first max bytes; it holds more
    Unread,  // encrypted, of another method, or damaged
  };
  // The part's bytes, decoded, at most max of them, into out.
  TBytes PartBytes(const TZipPart& part, size_t max, std::string& out) const;

 private:
  explicit TZipPackage(const TByteSource& content) : content_(&content) {}
  const TByteSource* content_;
  std::vector<TZipPart> parts_;
  int64_t end_at_ = 0;
};
