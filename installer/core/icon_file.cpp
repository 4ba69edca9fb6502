/*
 * Picks one picture out of an icon file and returns bytes ready to decode. ChooseIconPicture walks
 * the 16-byte directory entries after the 6-byte header, skips any whose offset and length fall
 * outside the file, and asks PictureSize for the size that the picture's own PNG or bitmap header
 * states. The largest area wins, with greater depth breaking a tie. A PNG is returned as its own
 * bytes, and a bitmap is wrapped in an icon file of one entry.
 */
#include "installer/core/icon_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/byte_order.h"

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kBitmapHeaderBytes = 40;  // BITMAPINFOHEADER, at least

// The size a picture's own header gives, or false: a PNG's IHDR chunk, or
// a bitmap's header (whose height counts the picture and its mask).
bool PictureSize(const std::string& ico, size_t at, size_t size, bool& png, int& width, int& height, int& depth) {
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  png = size >= 8 && ico.compare(at, 8, kPng, 8) == 0;
  if (png) {
    // The first chunk must be IHDR, with its type at 12 and width and height as big-endian words
    // at 16 and 20, so 24 bytes are needed.
    if (size < 24 || ico.compare(at + 12, 4, "IHDR") != 0) return false;
    const uint32_t w = Be32(ico, at + 16), h = Be32(ico, at + 20);
    if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    depth = 32;
    return true;
  }
  if (size < kBitmapHeaderBytes || Le32(ico, at) < kBitmapHeaderBytes) return false;
  const auto w = static_cast<int32_t>(Le32(ico, at + 4));
  const auto h = static_cast<int32_t>(Le32(ico, at + 8));
  // Width and height are read as signed, so a negative height fails here. The height covers
  // picture and mask, so it must be even and is halved: a header of 32x64 gives a 32x32 picture.
  if (w <= 0 || h <= 0 || h % 2 != 0 || w > kMaxIconSide || h / 2 > kMaxIconSide) return false;
  width = w;
  height = h / 2;
  depth = static_cast<int>(Le16(ico, at + 14));
  return true;
}

}  // namespace

bool ChooseIconPicture(const std::string& ico, TIconPicture& picture) {
  if (ico.size() < kHeaderBytes || Le16(ico, 0) != 0 || Le16(ico, 2) != 1) return false;
  // The count field is capped, and the loop also stops at the first entry that runs past the end
  // of the file.
  const size_t count = std::min<size_t>(Le16(ico, 4), kMaxIconEntries);
  size_t best = 0, best_at = 0, best_size = 0;
  int best_area = 0, best_depth = 0;
  bool found = false;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kHeaderBytes + i * kEntryBytes;
    if (entry + kEntryBytes > ico.size()) break;
    const size_t size = Le32(ico, entry + 8), at = Le32(ico, entry + 12);
    // The checks avoid overflow: at is bounded by the file size before size is compared with the
    // space left after at.
    if (size == 0 || at < kHeaderBytes || at > ico.size() || size > ico.size() - at) continue;
    bool png = false;
    int width = 0, height = 0, depth = 0;
    if (!PictureSize(ico, at, size, png, width, height, depth)) continue;
    // Both sides are at most kMaxIconSide, so the area fits an int.
    const int area = width * height;
    // A later entry wins only with a larger area, or with the same area and a greater depth; on a
    // full tie the earlier entry stays.
    if (found && (area < best_area || (area == best_area && depth <= best_depth))) continue;
    found = true;
    best = entry;
    best_at = at;
    best_size = size;
    best_area = area;
    best_depth = depth;
    picture.png = png;
    picture.width = width;
    picture.height = height;
  }
  if (!found) return false;
  if (picture.png) {
    picture.bytes = ico.substr(best_at, best_size);
    return true;
  }
  // An icon file of the chosen entry alone, its picture right after.
  picture.bytes = ico.substr(0, 4) + std::string("\x01\x00", 2) + ico.substr(best, 12);
  const uint32_t offset = kHeaderBytes + kEntryBytes;
  for (int i = 0; i < 4; ++i) picture.bytes += static_cast<char>((offset >> (8 * i)) & 0xFF);
  picture.bytes += ico.substr(best_at, best_size);
  return true;
}
