/*
 * Memory reads: a start outside the bytes gives an empty string.
 */
#include "platform/core/byte_source.h"

std::string TMemoryByteSource::Read(int64_t at, size_t n) const {
  if (at < 0 || at >= Size()) return "";
  return std::string(bytes_.substr(static_cast<size_t>(at), n));
}
