// JPEG pictures read through libjpeg within bounds: a picture of more
// pixels than the bound is refused from its header, before anything is
// allocated for it, and one of more scans than kMaxJpegScans is refused as
// it begins the next. Every scan of a progressive picture is a pass over
// the whole picture however few bytes it takes (ten bytes a scan), so that
// without the bound a few kilobytes of scans keep the reader busy for
// seconds and a megabyte for minutes; encoders write a few dozen at most.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pictures/picture_rows.h"

inline constexpr int kMaxJpegScans = 100;

// The picture as RGBA rows (alpha 255; grey made colour, CMYK as the
// inverted CMYK that such files hold), or false (out is then left in no
// particular state). Damaged entropy data reads as libjpeg reads it.
bool ReadJpeg(const uint8_t* data, size_t size, TPictureRows& out, int64_t max_pixels = kMaxPicturePixels,
              TReadWork* work = nullptr);
