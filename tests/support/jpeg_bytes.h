// Test helper: JPEG files made by hand, marker by marker, so that a test
// can give a picture as many scans as it likes.
#pragma once

#include <cstdint>
#include <string>

namespace jpegtest {

// A marker segment: FF, its code, the length and the body.
inline std::string Segment(uint8_t marker, const std::string& body) {
  const size_t length = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length)} +
         body;
}

// A progressive grey JPEG of width x height pixels in the given number of
// scans, each of ten bytes without entropy data (every coefficient reads
// as zero: a mid-grey picture). Each scan is a pass over every block of
// the picture however few bytes it takes.
inline std::string ManyScans(uint16_t width, uint16_t height, int scans) {
  std::string out("\xFF\xD8", 2);
  out += Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));  // quantisation table 0, all ones
  out += Segment(0xC2, std::string{8, static_cast<char>(height >> 8), static_cast<char>(height),
                                   static_cast<char>(width >> 8), static_cast<char>(width), 1, 1, 0x11, 0});
  // AC table 0: one code of one bit, the end of a block.
  out += Segment(0xC4, std::string{0x10, 1} + std::string(15, '\0') + std::string(1, '\0'));
  // Component 1, tables 0, the AC band 1 to 63, no successive approximation.
  const std::string scan = Segment(0xDA, std::string{1, 1, 0, 1, 63, 0});
  for (int i = 0; i < scans; ++i) out += scan;
  return out + std::string("\xFF\xD9", 2);
}

}  // namespace jpegtest
