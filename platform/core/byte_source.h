// Where a rule that judges content reads it from: a file or bytes in
// memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
