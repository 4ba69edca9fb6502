// PNG pictures decoded within what their header declares: the image data
// is inflated no further than the rows the header gives (data that runs on
// past them is never inflated, however much of it there is), every chunk
// is read within the file's bounds, and a picture of more pixels than the
// bound is refused before anything is allocated. Chunk checksums are not
// checked; a picture whose data ends before its rows do is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QImage>

// The most pixels a PNG picture may have.
inline constexpr int64_t kMaxPngPixels = int64_t{64} << 20;

// The picture, or a null image. Palette pictures come as Format_Indexed8
// (their transparency in the colour table's alpha), pictures with an alpha
// channel or a transparent colour key as Format_ARGB32, others as
// Format_RGB32; samples of 16 bits are rounded to 8.
QImage DecodePng(const uint8_t* data, size_t size, int64_t max_pixels = kMaxPngPixels);
