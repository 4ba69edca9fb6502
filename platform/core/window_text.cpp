#include "platform/core/window_text.h"

#include "platform/core/windows1252.h"

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // U+2026

// The length in bytes of the UTF-8 sequence a lead byte starts (1 for any
// byte that starts none).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string Utf8WindowText(const std::string& utf8) {
  // Where the text must end when it is cut: after max - 1 characters, so
  // that the ellipsis makes max.
  size_t units = 0, cut = std::string::npos;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
    const size_t width = length == 4 ? 2 : 1;
    if (cut == std::string::npos && units + width > kMaxWindowTextLength - 1) cut = i;
    units += width;
    if (units > kMaxWindowTextLength) return utf8.substr(0, cut) + kEllipsis;
    i += length;
  }
  return utf8;
}

std::string AnsiWindowText(const std::string& bytes) {
  // Every byte is one character of the Basic Multilingual Plane.
  if (bytes.size() <= kMaxWindowTextLength) return AnsiToUtf8(bytes);
  return AnsiToUtf8(bytes.substr(0, kMaxWindowTextLength - 1)) + kEllipsis;
}

std::string NameWindowText(const std::string& bytes) {
  // A character takes at most four bytes, so the bytes past this many
  // never show (and a sequence broken at this edge lies past the cut).
  const size_t shown = 4 * kMaxWindowTextLength + 4;
  return Utf8WindowText(NameBytesToUtf8(bytes.size() <= shown ? bytes : bytes.substr(0, shown)));
}
