// Stand-in for the image library the programs load pictures through: BMP,
// GIF (first frame), PNG and JPEG from a file or a memory block, decoded
// into a TBitmap. Transparency is kept as real colours plus a TMask: the
// GIF transparent index and a PNG's transparent palette entries (or alpha
// below half) set mask bits, and the picture keeps the colours the file
// gives those pixels. Failures return false; nothing is thrown for bad data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gui/bitmap.h"

// Picture kinds by first bytes.
enum TPictureKind { pkUnknown = 0, pkBmp = 1, pkGif87 = 2, pkGif89 = 3, pkPng = 4, pkJpeg = 5 };

TPictureKind GetImageType(const uint8_t* data, size_t size);
// Kind from the first bytes of a file; pkUnknown when it cannot be read.
TPictureKind GetImageFileType(const std::string& path);

struct TDecodedPicture {
  TBitmap Bitmap;
  TMask Mask;             // empty when the picture has no transparency
  TPictureKind Kind = pkUnknown;
};

// Decodes a picture of the given kind (pkUnknown: by its first bytes).
bool DecodePicture(const uint8_t* data, size_t size, TDecodedPicture& out, TPictureKind kind = pkUnknown);
bool DecodePictureFile(const std::string& path, TDecodedPicture& out, TPictureKind kind = pkUnknown);
