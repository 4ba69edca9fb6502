// What a picture costs in memory once decoded: the size its file declares,
// read from the header before anything is decoded, and the size a decoded
// picture holds. A document keeps a budget of decoded pictures with these
// (TSectionList), so that a page of small files declaring huge pictures
// cannot make the engine allocate gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TPictureBase;

// Bytes the decoded picture will take, at 4 bytes a pixel: BMP, PNG and
// JPEG from the declared width and height, GIF from its canvas and every
// frame it would decode (within the GIF decoder's limits). -1 when the
// bytes are no picture whose size can be told.
int64_t DeclaredPictureBytes(const uint8_t* data, size_t size);
// The same for a file; -1 when it cannot be read.
int64_t DeclaredPictureFileBytes(const std::string& path);
// Bytes a decoded picture holds: its bitmaps and masks (for an animated
// GIF every frame and the composed picture).
int64_t DecodedPictureBytes(const TPictureBase& picture);
