// The documents a reader opens to look at, and nothing else: an explicit
// list of kinds, each named by its file name's extension and each with the
// signature its content must have. A file of no listed kind, or one whose
// content is not what its name says, is no document to look at, whatever
// its name: the desktop would hand it to a program that may run it.
//
// The kinds: PNG, JPEG, GIF, BMP and WebP pictures; plain text that is no
// script, page, markup or desktop launcher; PDF; sound and video
// containers; office documents only in their own container (the compound
// file of the old binary kinds, the zip package of the open formats) with
// no macro, script, control or packaged-program part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where the content is read from: a file or bytes in memory.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual int64_t Size() const = 0;
  // Up to n bytes from at (fewer at the end).
  virtual std::string Read(int64_t at, size_t n) const = 0;
};

class TMemoryByteSource : public TByteSource {
 public:
  explicit TMemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  std::string Read(int64_t at, size_t n) const override;

 private:
  std::string_view bytes_;
};

// Whether a file named file_name (only its extension counts) with this
// content is a document a reader opens to look at.
bool IsLookAtContent(const std::string& file_name, const TByteSource& content);

// The same for a file on disk (a Linux path); false when it cannot be read.
bool IsLookAtFile(const std::string& linux_path);
