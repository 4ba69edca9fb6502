// The BMP picture format (device-independent bitmap file).
//
// A file starts with a 14-byte file header: "BM", the file size (4 bytes),
// two reserved words and the offset of the pixel rows (4 bytes), all
// little-endian. An information header follows: either the 12-byte core
// form (size, width and height as 16-bit words, planes, bit count) or the
// 40-byte form and its longer successors (size, width, height as signed
// 32-bit values, planes, bit count, compression, image size, resolution,
// colours used, colours important). A negative height means the rows are
// stored top-down, otherwise bottom-up. Pictures of 1, 4 and 8 bits carry a
// colour table after the header (3-byte entries in the core form, 4-byte
// blue-green-red-reserved entries otherwise; "colours used" entries, or
// 2^bits when it is 0). 16- and 32-bit pictures either use the fixed 5-5-5
// and 8-8-8 layouts or, with compression 3 (bit fields), three 32-bit masks
// after the 40-byte header. Each row is padded to a multiple of 4 bytes.
// Compressions 1 and 2 are run-length codings of 8- and 4-bit pictures:
// pairs (count, value) repeat a value; (0, 0) ends a row, (0, 1) the
// picture, (0, 2, dx, dy) moves ahead; (0, n >= 3) is n literal values
// padded to a word. Skipped pixels take colour-table entry 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QImage>

// Decodes a BMP file image; a null image when the bytes are not a BMP this
// reader understands. Never reads outside the block.
QImage DecodeBmp(const uint8_t* data, size_t size);
// A 24-bit uncompressed BMP file image of the picture.
std::string EncodeBmp(const QImage& image);
