// PNG pictures as QImages, read through the PNG reader
// (platform/pictures/png_reader.h): within what their header declares,
// image data inflated no further than the rows the header gives, chunk
// checksums checked as libpng checks them, a picture of more pixels than
// the bound refused before anything is allocated, and a picture whose data
// ends before its rows do refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QImage>

#include "platform/pictures/picture_rows.h"

// The picture, or a null image. Palette pictures come as Format_Indexed8
// (their transparency in the colour table's alpha), pictures with an alpha
// channel or a transparent colour key as Format_ARGB32, others as
// Format_RGB32; samples of 16 bits are rounded to 8.
QImage DecodePng(const uint8_t* data, size_t size, int64_t max_pixels = kMaxPicturePixels);
