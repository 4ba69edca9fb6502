// The rule of documents a reader looks at, fed any content under each
// listed name (and some off the list): the first byte picks the name.
// Content under a name off the list is never a document, and no document
// stays one with a Java archive put behind it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/documents/look_at_kinds.h"

namespace {

// A Java archive of one class file, stored.
const std::string kJar(
    "\x50\x4B\x03\x04\x14\x00\x00\x00\x00\x00\x00\x00\x21\x00\x1D\x57\x1D\xB5\x04\x00\x00\x00\x04\x00"
    "\x00\x00\x09\x00\x00\x00\x52\x75\x6E\x2E\x63\x6C\x61\x73\x73\xCA\xFE\xBA\xBE\x50\x4B\x01\x02\x14"
    "\x03\x14\x00\x00\x00\x00\x00\x00\x00\x21\x00\x1D\x57\x1D\xB5\x04\x00\x00\x00\x04\x00\x00\x00\x09"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x52\x75\x6E\x2E\x63\x6C\x61"
    "\x73\x73\x50\x4B\x05\x06\x00\x00\x00\x00\x01\x00\x01\x00\x37\x00\x00\x00\x2B\x00\x00\x00\x00\x00",
    120);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"a.png", "a.jpg", "a.gif", "a.bmp",  "a.webp", "a.txt",  "a.csv", "a.pdf",
                                       "a.wav", "a.mp3", "a.ogg", "a.mid",  "a.mp4",  "a.avi",  "a.mkv", "a.mpg",
                                       "a.doc", "a.xls", "a.ppt", "a.docx", "a.xlsx", "a.pptx", "a.odt", "a.ods",
                                       "a.odp", "a.eps", "a.xla", "a.htm",  "a.mov",  "a.m4a"};
  constexpr size_t kCount = sizeof kNames / sizeof kNames[0];
  const std::string name = kNames[data[0] % kCount];
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool opened = IsLookAtContent(name, TMemoryByteSource(content));
  if (opened && (name == "a.eps" || name == "a.xla" || name == "a.htm")) __builtin_trap();
  if (opened && IsLookAtContent(name, TMemoryByteSource(std::string(content) + kJar))) __builtin_trap();
  return 0;
}
