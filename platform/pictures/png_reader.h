// PNG pictures read through libpng within what their header declares: a
// picture of more pixels than the bound is refused from its header, image
// data is inflated no further than the rows the header gives (whatever
// follows them in the image data is passed over as bytes, never inflated),
// and no ancillary chunk but the transparency is looked into (text,
// colour profiles and the like are passed over unread). Chunk checksums
// are checked as libpng checks them: a wrong one in a critical chunk
// refuses the picture, in an ancillary one it drops that chunk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pictures/picture_rows.h"

// The picture, or false (out is then left in no particular state). Palette
// pictures of any depth come as one index a pixel with their palette (the
// transparency in its alpha); all others as RGBA, grey made colour and
// samples of 16 bits rounded to 8, a transparent colour given as alpha 0.
// A picture whose rows are all there reads whole without an end chunk.
bool ReadPng(const uint8_t* data, size_t size, TPictureRows& out, int64_t max_pixels = kMaxPicturePixels,
             TReadWork* work = nullptr);
