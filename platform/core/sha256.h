// SHA-256, the digest that install manifests record for every file an
// install writes. CMake computes the same one (file(SHA256)), so the
// build's install rules and the publication installer keep one kind of
// record, and a file changed since it was installed is told apart from one
// that still holds what the install wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
 public:
  TSha256();
  void Update(const void* data, size_t size);
  void Update(const std::string& bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything given so far, as 64 lower-case hexadecimal
  // digits. The object starts again afterwards.
  std::string HexDigest();

 private:
  void Block(const uint8_t* block);

  uint32_t state_[8];
  uint8_t buffer_[64];
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes given
};

// The digest of bytes, as HexDigest gives it.
std::string Sha256Hex(const std::string& bytes);
// Whether text is a digest as HexDigest gives it.
bool IsSha256Hex(const std::string& text);
