// The picture an install takes from an icon file: one, of bounded size,
// chosen by what the pictures' own headers say, within a bounded directory.
#include "installer/core/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/authoring/core/test_support.h"

namespace {

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The head of a PNG file whose header gives w x h.
std::string PngHead(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s + std::string("\x08\x06\0\0\0", 5);
}

// A bitmap of an icon, w x h with its mask, 32 bits a pixel.
std::string Bitmap(uint32_t w, uint32_t h) {
  std::string s;
  Le(s, 40, 4), Le(s, w, 4), Le(s, h * 2, 4), Le(s, 1, 2), Le(s, 32, 2);
  s += std::string(24, '\0');
  return s + std::string(w * h * 4 + h * 4, '\x7F');
}

// An icon file whose directory lists the pictures, each entry claiming
// 16 x 16; with count entries, the first picture fills those before the
// others, which come last.
std::string Icon(const std::vector<std::string>& pictures, size_t count = 0) {
  if (count == 0) count = pictures.size();
  std::string head, data;
  Le(head, 0, 2), Le(head, 1, 2), Le(head, static_cast<uint32_t>(count), 2);
  std::vector<size_t> at;
  const size_t start = 6 + 16 * count;
  for (const std::string& p : pictures) {
    at.push_back(start + data.size());
    data += p;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t k = i + pictures.size() < count ? 0 : i + pictures.size() - count;
    head += std::string("\x10\x10\0\0", 4);
    Le(head, 1, 2), Le(head, 32, 2), Le(head, static_cast<uint32_t>(pictures[k].size()), 4);
    Le(head, static_cast<uint32_t>(at[k]), 4);
  }
  return head + data;
}

}  // namespace

TEST(IconFile, ChoosesTheLargestPictureThatFits) {
  struct Case {
    const char* what;
    std::string ico;
    bool found;
    bool png;
    int side;
  } cases[] = {
      {"the setup builder's icon", authtest::TinyIco(), true, false, 16},
      {"a large picture left out", Icon({PngHead(4000, 4000), Bitmap(48, 48), PngHead(32, 32)}), true, false, 48},
      {"a picture of the largest size", Icon({Bitmap(16, 16), PngHead(256, 256)}), true, true, 256},
      {"nothing that fits", Icon({PngHead(4000, 4000), PngHead(257, 1)}), false, false, 0},
      {"65,535 entries of one large picture", Icon({PngHead(4000, 4000)}, 65535), false, false, 0},
      {"a picture past the entries read", Icon({PngHead(4000, 4000), PngHead(1, 1)}, 65535), false, false, 0},
      {"a cursor",
       [] {
         std::string s = authtest::TinyIco();
         s[2] = 2;
         return s;
       }(),
       false, false, 0},
      {"a picture past the end", authtest::TinyIco().substr(0, 60), false, false, 0},
      {"a header alone", std::string("\0\0\1\0\1\0", 6), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIconPicture picture;
    ASSERT_EQ(ChooseIconPicture(c.ico, picture), c.found);
    if (!c.found) continue;
    EXPECT_EQ(picture.png, c.png);
    EXPECT_EQ(picture.width, c.side);
    EXPECT_EQ(picture.height, c.side);
    if (c.png) {
      EXPECT_EQ(picture.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    } else {
      // An icon file of the one picture.
      EXPECT_EQ(picture.bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
      EXPECT_EQ(picture.bytes.size(), 22 + Bitmap(c.side, c.side).size());
    }
  }
}
