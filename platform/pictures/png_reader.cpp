#include "platform/pictures/png_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <png.h>

// libpng reports an error by a longjmp back to the frame that called
// setjmp on its jump buffer (Process below), past its own frames and the
// callbacks here. Nothing with a destructor may live in the frames it
// leaves, so the callbacks hold plain data only, and what they allocate
// they allocate in a function of its own that lets no exception out.

namespace {

// The bytes are given to libpng a step at a time, and one at a time
// through the stretch past where an earlier reading came to its last row.
constexpr size_t kStep = size_t{64} << 10;
constexpr size_t kByteByByte = 2 * kStep;

// What the callbacks read and fill.
struct TPngRead {
  TPictureRows* out;
  int64_t max_pixels;
  TReadWork* work;
  bool interlaced = false;
  bool complete = false;           // the last row of the last pass is in
  size_t given_at = 0;             // where the bytes libpng reads now begin
  size_t progress_at = SIZE_MAX;   // where the bytes of the header's end or the latest row began
};

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) {}

png_voidp Allocate(png_structp png, png_alloc_size_t bytes) {
  static_cast<TPngRead*>(png_get_mem_ptr(png))->work->library_bytes += bytes;
  return std::malloc(bytes);
}

void Release(png_structp, png_voidp block) { std::free(block); }

// The palette of a palette picture (every index its depth allows) and
// room for the rows; false when there is no memory for them.
bool MakeRoom(png_structp png, png_infop info, bool palette, int depth, TPictureRows& out) noexcept {
  try {
    if (palette) {
      out.palette.assign(size_t{1} << depth, TRgba{});
      png_colorp colors = nullptr;
      int count = 0;
      png_bytep alphas = nullptr;
      int alpha_count = 0;
      png_get_PLTE(png, info, &colors, &count);
      png_get_tRNS(png, info, &alphas, &alpha_count, nullptr);
      for (int i = 0; i < count && i < static_cast<int>(out.palette.size()); ++i)
        out.palette[i] = {colors[i].red, colors[i].green, colors[i].blue, i < alpha_count ? alphas[i] : uint8_t{255}};
    }
    out.pixels.assign(out.RowBytes() * out.height, 0);
    return true;
  } catch (...) {
    return false;
  }
}

// The header is read: the picture's size within the bound, the rows as
// RGBA or palette indices of 8 bits, and room for them.
void OnInfo(png_structp png, png_infop info) {
  TPngRead& read = *static_cast<TPngRead*>(png_get_progressive_ptr(png));
  TPictureRows& out = *read.out;
  png_uint_32 width = 0, height = 0;
  int depth = 0, color = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &color, nullptr, nullptr, nullptr);
  if (static_cast<uint64_t>(width) * height > static_cast<uint64_t>(read.max_pixels)) png_error(png, "Too many pixels");
  out.width = width;
  out.height = height;
  out.palette.clear();
  out.alpha = false;
  const bool palette = color == PNG_COLOR_TYPE_PALETTE;
  if (palette) {
    png_set_packing(png);
  } else {
    out.alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // grey of fewer than 8 bits to 8, a transparent colour to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  read.interlaced = png_set_interlace_handling(png) > 1;
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != (palette ? size_t{width} : size_t{width} * 4))
    png_error(png, "Unexpected row size");
  if (!MakeRoom(png, info, palette, depth, out)) png_error(png, "Out of memory");
  read.progress_at = read.given_at;
}

// A row of a pass: its pixels combined into the picture. libpng gives
// every row of the picture in every pass of an interlaced one (no row when
// a pass has no pixels in it), so the last row of the last pass ends the
// picture; image data after it is not inflated.
void OnRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
  TPngRead& read = *static_cast<TPngRead*>(png_get_progressive_ptr(png));
  if (y >= read.out->height) return;
  read.progress_at = read.given_at;
  if (row) png_progressive_combine_row(png, read.out->Row(y), row);
  if (y + 1 == read.out->height && pass == (read.interlaced ? 6 : 0)) read.complete = true;
}

// How many bytes from at to give libpng next: a step, or one byte within
// the stretch from slow on; the rest at once when the picture is whole.
size_t NextBytes(const TPngRead& read, size_t at, size_t size, size_t slow) {
  if (read.complete) return size - at;
  if (at >= slow && at - slow < kByteByByte) return 1;
  return std::min(kStep, (at < slow ? std::min(slow, size) : size) - at);
}

// Hands the bytes to libpng's progressive reader, which inflates image
// data only as rows need it and passes what follows the last row over as
// bytes, checking their checksums. False on any error.
bool Process(png_structp png, png_infop info, TPngRead* read, const uint8_t* data, size_t size, size_t slow) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Every chunk but the header, palette, transparency, image data and end
  // is passed over.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_progressive_read_fn(png, read, OnInfo, OnRow, nullptr);
  for (size_t at = 0; at < size;) {
    const size_t n = NextBytes(*read, at, size, slow);
    read->given_at = at;
    png_process_data(png, info, const_cast<png_bytep>(data) + at, n);
    at += n;
  }
  return true;
}

// One reading of the bytes (byte by byte in the stretch from slow on);
// true when the picture read whole.
bool ReadOnce(const uint8_t* data, size_t size, size_t slow, TPngRead& read) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, &read, Allocate,
                                             Release);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  const bool whole = info && Process(png, info, &read, data, size, slow) && read.complete;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return whole;
}

}  // namespace

bool ReadPng(const uint8_t* data, size_t size, TPictureRows& out, int64_t max_pixels, TReadWork* work) {
  // The header comes first: libpng holds every chunk it reads to that, but
  // not the chunks it is told to pass over.
  if (!data || size < 16 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  TReadWork unwatched;
  TPngRead read{&out, max_pixels, work ? work : &unwatched};
  if (ReadOnce(data, size, SIZE_MAX, read)) return true;
  // libpng inflates a row with the bytes it was given after it in view,
  // and drops the row when what follows is damaged: a picture whose last
  // row is followed by damaged data loses that row. Read again, given one
  // byte at a time where the rows stopped, the last row's bytes end with
  // what libpng was given, and what follows is never looked at.
  if (read.progress_at == SIZE_MAX) return false;  // not as far as the rows
  TPngRead again{&out, max_pixels, read.work};
  return ReadOnce(data, size, read.progress_at, again);
}
