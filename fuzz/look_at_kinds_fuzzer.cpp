// The rule of documents a reader looks at, fed any content under each
// listed name (and some off the list): the first byte picks the name.
// Content under a name off the list is never a document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/look_at_kinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"a.png",  "a.jpg", "a.gif", "a.bmp", "a.webp", "a.txt",  "a.csv",
                                       "a.pdf",  "a.wav", "a.mp3", "a.ogg", "a.mid",  "a.mp4",  "a.avi",
                                       "a.mkv",  "a.mpg", "a.doc", "a.xls", "a.ppt",  "a.docx", "a.xlsx",
                                       "a.pptx", "a.odt", "a.ods", "a.odp", "a.eps",  "a.xla",  "a.htm"};
  constexpr size_t kCount = sizeof kNames / sizeof kNames[0];
  const std::string name = kNames[data[0] % kCount];
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool opened = IsLookAtContent(name, TMemoryByteSource(content));
  if (opened && (name == "a.eps" || name == "a.xla" || name == "a.htm")) __builtin_trap();
  return 0;
}
