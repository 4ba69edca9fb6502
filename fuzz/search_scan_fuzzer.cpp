// The search window's readers of publication bytes: the full-text scan of a
// page and the keyword index lookup. The first byte splits the input into
// the words (or keyword) and the page (or index).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "viewer/search/full_text_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t split = std::min<size_t>(data[0] % 16, size - 1);
  const std::string words(reinterpret_cast<const char*>(data + 1), split);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);
  ScanPage(bytes, words, (data[0] & 0x10) != 0);
  KeywordPagePath(bytes, words);
  return 0;
}
