// A small GIF writer for the picture tests: real LZW compression (the code
// width grows to 12 bits and the table is cleared when full), frames with
// graphic control extensions, local tables, interlacing and the NETSCAPE
// loop block.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace giftest {

struct Frame {
  int left = 0, top = 0, w = 1, h = 1;
  std::vector<uint8_t> px;       // w x h colour indices, rows top-down
  bool gce = true;
  int disposal = 0;
  int delay_cs = 0;              // hundredths of a second
  int transparent = -1;
  bool interlaced = false;
  std::vector<uint32_t> local;   // 0xRRGGBB entries; empty for none
  std::string before;            // raw blocks written before this frame
};

struct Gif {
  std::string version = "89a";
  int screen_w = 1, screen_h = 1;
  std::vector<uint32_t> global = {0x000000, 0xFFFFFF};
  int loop = -1;                 // NETSCAPE2.0 loop count; -1 for none
  std::string after_table;       // raw blocks right after the global table
  std::vector<Frame> frames;
};

inline void Put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

inline int BitsFor(size_t entries) {
  int bits = 1;
  while ((size_t{1} << bits) < entries) ++bits;
  return bits;
}

inline void PutTable(std::string& b, const std::vector<uint32_t>& t, int bits) {
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    uint32_t c = i < t.size() ? t[i] : 0;
    b += static_cast<char>((c >> 16) & 0xFF);
    b += static_cast<char>((c >> 8) & 0xFF);
    b += static_cast<char>(c & 0xFF);
  }
}

// LZW data as sub-blocks ending with the terminator.
inline std::string Lzw(const std::vector<uint8_t>& px, int min_size) {
  const int clear = 1 << min_size, end = clear + 1;
  int width = min_size + 1, next = clear + 2;
  std::map<std::pair<int, int>, int> dict;
  std::string out;
  uint32_t acc = 0;
  int n = 0;
  auto put_code = [&](int code) {
    acc |= static_cast<uint32_t>(code) << n;
    n += width;
    while (n >= 8) {
      out += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      n -= 8;
    }
  };
  put_code(clear);
  int cur = -1;
  for (uint8_t p : px) {
    if (cur < 0) {
      cur = p;
      continue;
    }
    auto it = dict.find({cur, p});
    if (it != dict.end()) {
      cur = it->second;
      continue;
    }
    put_code(cur);
    if (next < 4096) {
      dict[{cur, p}] = next++;
      // The reader adds its entries one code later, so it widens when
      // our next free code has passed the limit.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      put_code(clear);
      dict.clear();
      next = clear + 2;
      width = min_size + 1;
    }
    cur = p;
  }
  if (cur >= 0) put_code(cur);
  put_code(end);
  if (n > 0) out += static_cast<char>(acc & 0xFF);
  std::string blocks;
  for (size_t i = 0; i < out.size(); i += 255) {
    std::string part = out.substr(i, 255);
    blocks += static_cast<char>(part.size());
    blocks += part;
  }
  blocks += '\0';
  return blocks;
}

inline std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& px, int w, int h) {
  std::vector<uint8_t> out;
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < h; y += step[pass])
      out.insert(out.end(), px.begin() + static_cast<long>(y) * w, px.begin() + static_cast<long>(y + 1) * w);
  return out;
}

inline std::string FrameBytes(const Frame& f, int global_bits) {
  std::string b = f.before;
  if (f.gce) {
    b += "\x21\xF9\x04";
    b += static_cast<char>(((f.disposal & 7) << 2) | (f.transparent >= 0 ? 1 : 0));
    Put16(b, f.delay_cs);
    b += static_cast<char>(f.transparent >= 0 ? f.transparent : 0);
    b += '\0';
  }
  b += ',';
  Put16(b, f.left);
  Put16(b, f.top);
  Put16(b, f.w);
  Put16(b, f.h);
  int bits = f.local.empty() ? global_bits : BitsFor(f.local.size());
  int packed = (f.interlaced ? 0x40 : 0);
  if (!f.local.empty()) packed |= 0x80 | (bits - 1);
  b += static_cast<char>(packed);
  if (!f.local.empty()) PutTable(b, f.local, bits);
  int min_size = bits < 2 ? 2 : bits;
  b += static_cast<char>(min_size);
  b += Lzw(f.interlaced ? InterlaceRows(f.px, f.w, f.h) : f.px, min_size);
  return b;
}

inline std::string Encode(const Gif& g) {
  std::string b = "GIF" + g.version;
  Put16(b, g.screen_w);
  Put16(b, g.screen_h);
  int bits = g.global.empty() ? 1 : BitsFor(g.global.size());
  b += static_cast<char>(g.global.empty() ? 0 : (0x80 | (bits - 1)));
  b += '\0';
  b += '\0';
  if (!g.global.empty()) PutTable(b, g.global, bits);
  b += g.after_table;
  if (g.loop >= 0) {
    b += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    Put16(b, g.loop);
    b += '\0';
  }
  for (const Frame& f : g.frames) b += FrameBytes(f, bits);
  b += ';';
  return b;
}

// A frame filled with one colour index.
inline Frame Solid(int left, int top, int w, int h, uint8_t index) {
  Frame f;
  f.left = left;
  f.top = top;
  f.w = w;
  f.h = h;
  f.px.assign(static_cast<size_t>(w) * h, index);
  return f;
}

}  // namespace giftest
