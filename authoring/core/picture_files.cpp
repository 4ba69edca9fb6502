/*
 * Checks icon and bitmap files by their headers alone, without decoding pixels. Small little- and
 * big-endian readers pull fields out of the bytes. IsPngAt and IsIconDibAt test each picture that
 * an icon's directory lists, and IsBitmapBytes tests a bitmap's file and information headers.
 * Stated sizes and offsets are widened to 64 bits before they are added and compared with the
 * bytes present. The file versions read the whole file up to the size limit and pass the bytes to
 * the byte checks.
 */
#include "authoring/core/picture_files.h"

#include "platform/core/paths.h"
#include "platform/core/whole_file.h"

namespace {

// Little-endian 16-bit field; the caller keeps at + 1 inside the string. Bytes 0x34 0x12 give
// 0x1234.
uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
// Reinterprets the 32-bit field as signed, so a stored 0xFFFFFFFF reads -1; bitmap heights use the
// sign.
int32_t I32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
// PNG stores its integers big-endian.
uint32_t U32BigEndian(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// The only bit counts a DIB header may state.
bool IsBitCount(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Bytes of one row of width pixels of bits each, padded to 4 bytes.
uint64_t RowBytes(uint64_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

// A PNG picture of size bytes at at: its signature and header chunk.
bool IsPngAt(const std::string& b, size_t at, size_t size) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The minimum is the 8-byte signature, the chunk length and type, and the 13-byte IHDR body.
  if (size < 8 + 8 + 13 || b.compare(at, 8, kSignature, 8) != 0) return false;
  // The first chunk must be a 13-byte IHDR, and its width and height, at offsets 16 and 20, must
  // be nonzero.
  return U32BigEndian(b, at + 8) == 13 && b.compare(at + 12, 4, "IHDR") == 0 && U32BigEndian(b, at + 16) > 0 &&
         U32BigEndian(b, at + 20) > 0;
}

// The device-independent bitmap of an icon picture: its header, colour
// table and the colour and mask rows of half the stated height.
bool IsIconDibAt(const std::string& b, size_t at, size_t size) {
  if (size < 40) return false;
  const uint32_t header = U32(b, at);
  const int32_t width = I32(b, at + 4), height = I32(b, at + 8);
  const uint32_t planes = U16(b, at + 12), bits = U16(b, at + 14), compression = U32(b, at + 16);
  const uint32_t colours = U32(b, at + 32);
  if (header < 40 || header > size || width <= 0 || width > 1024 || height <= 0 || height > 2048 || planes != 1 ||
      !IsBitCount(bits) || compression != 0)
    return false;
  // The stated height covers the colour and mask rows, so half of it is taken, and at least 1 when
  // the height is 1.
  const uint64_t rows = static_cast<uint64_t>(height) / 2 > 0 ? static_cast<uint64_t>(height) / 2 : 1;
  // The colour table has 4 bytes per entry, and a count of 0 means 2^bits entries: 4 bits with 0
  // colours gives 64 bytes.
  const uint64_t table = bits <= 8 ? uint64_t{4} * (colours != 0 ? colours : 1u << bits) : 0;
  if (bits <= 8 && colours > (1u << bits)) return false;
  // Example: 32x64 at 8 bits with a 40-byte header needs 40 + 1024 + 32 * 32 = 2088 bytes.
  return header + table + RowBytes(static_cast<uint64_t>(width), bits) * rows <= size;
}

}  // namespace

bool IsIconBytes(const std::string& b) {
  // Reserved field 0, type 1 (icon), and the picture count at offset 4; each directory entry is 16
  // bytes.
  if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != 1) return false;
  const size_t count = U16(b, 4);
  const size_t directory_end = 6 + 16 * count;
  if (count == 0 || directory_end > b.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    const uint64_t size = U32(b, entry + 8), at = U32(b, entry + 12);
    // Each picture must start after the directory and end within the file.
    if (size == 0 || at < directory_end || at + size > b.size()) return false;
    if (!IsPngAt(b, at, size) && !IsIconDibAt(b, at, size)) return false;
  }
  return true;
}

bool IsBitmapBytes(const std::string& b) {
  if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return false;
  // Offset of the pixel data, from the file header.
  const uint64_t pixels = U32(b, 10);
  const uint32_t header = U32(b, 14);
  uint64_t width = 0, height = 0;
  uint32_t planes = 0, bits = 0, compression = 0;
  // A 12-byte core header holds a 16-bit width and height and has no compression field.
  if (header == 12) {
    width = U16(b, 18);
    height = U16(b, 20);
    planes = U16(b, 22);
    bits = U16(b, 24);
  } else if (header >= 40 && 14 + uint64_t{header} <= b.size()) {
    const int32_t w = I32(b, 18), h = I32(b, 22);
    // A negative height marks rows stored top to bottom; only its magnitude is checked.
    if (w <= 0 || h == 0 || h == INT32_MIN) return false;
    width = static_cast<uint64_t>(w);
    height = static_cast<uint64_t>(h < 0 ? -static_cast<int64_t>(h) : h);
    planes = U16(b, 26);
    bits = U16(b, 28);
    compression = U32(b, 30);
  } else {
    return false;
  }
  if (width == 0 || height == 0 || width > 32768 || height > 32768 || planes != 1 || !IsBitCount(bits)) return false;
  // The pixels must start after both headers and before the end of the file.
  if (pixels < 14 + uint64_t{header} || pixels >= b.size()) return false;
  switch (compression) {
    case 0: return pixels + RowBytes(width, bits) * height <= b.size();
    case 1: return bits == 8;  // run-length coded rows: of any length
    // Run-length coding with 4-bit pixels; as with case 1, the row length is not checked.
    case 2: return bits == 4;
    // Bit-field pictures must be 16 or 32 bits, and all their rows must fit.
    case 3: return (bits == 16 || bits == 32) && pixels + RowBytes(width, bits) * height <= b.size();
    default: return false;
  }
}

bool IsIconFile(const std::string& path) {
  std::string bytes;
  // Anything other than a complete read within the limit counts as no icon.
  return ReadWholeFile(NativePath(path), kMaxIconFileBytes, bytes) == TWholeFile::Read && IsIconBytes(bytes);
}

bool IsBitmapFile(const std::string& path) {
  std::string bytes;
  return ReadWholeFile(NativePath(path), kMaxBitmapFileBytes, bytes) == TWholeFile::Read && IsBitmapBytes(bytes);
}
