// A zip file as the look-at rule reads it (the container of the open office
// formats): strictly one zip file from its first byte to its last, its
// parts back to back from the start, then their directory, then the end
// record, with nothing before, between or after them, and each part named
// alike in its own header and in the directory. So every program sees the
// same parts, whether it reads the file from the front (as a program
// guessing a file's type does) or from the end (as a zip or Java archive
// reader does). Archives of 64-bit sizes and split archives are not read.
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
  int64_t data_at = 0;    // where its data begins
};

// Where content holds the start of a zip part's header or of a zip end
// record, as a zip or Java archive reader would take one (the signature
// followed by fields such a reader accepts: four bytes that only spell a
// signature in a picture's or a sound's data are not one): their offsets,
// in order, at most max of them.
std::vector<int64_t> ZipSignatures(const TByteSource& content, size_t max);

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
