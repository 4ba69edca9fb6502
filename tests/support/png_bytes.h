// Test helper: PNG files made by hand, chunk by chunk, so that a test can
// give a picture image data that Qt's writer never makes (data past its
// rows, an interlaced picture, a low bit depth, a filter of its choice).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

inline std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline std::string Chunk(const std::string& type, const std::string& body) {
  return Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(Crc32(type + body));
}

inline std::string Header(uint32_t width, uint32_t height, int depth, int color_type, bool interlaced = false) {
  return Chunk("IHDR", Be32(width) + Be32(height) +
                           std::string{static_cast<char>(depth), static_cast<char>(color_type), 0, 0,
                                       static_cast<char>(interlaced ? 1 : 0)});
}

// A zlib stream holding bytes in stored deflate blocks; unless last, the
// final block is left for the caller to append (raw deflate bits).
inline std::string StoredZlib(const std::string& bytes, bool last = true) {
  std::string out = "\x78\x01";
  for (size_t at = 0; at < bytes.size() || (at == 0 && bytes.empty());) {
    const size_t n = std::min<size_t>(65535, bytes.size() - at);
    const bool final = last && at + n == bytes.size();
    out += static_cast<char>(final ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out += bytes.substr(at, n);
    at += n;
    if (n == 0) break;
  }
  if (last) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
      a = (a + c) % 65521;
      b = (b + a) % 65521;
    }
    out += Be32((b << 16) | a);
  }
  return out;
}

// A PNG file: the signature, the header, the chunks given, IDAT and IEND.
inline std::string File(const std::string& header, const std::string& zlib,
                        const std::vector<std::string>& chunks = {}) {
  std::string out = std::string("\x89PNG\r\n\x1a\n", 8) + header;
  for (const std::string& c : chunks) out += c;
  return out + Chunk("IDAT", zlib) + Chunk("IEND", "");
}

}  // namespace pngtest
