// Whether a file decodes as an icon or as a bitmap, without drawing it: the
// headers are read and every size they state must fit in the file. The
// setup builder takes a publication's icon and splash picture only when
// they are what they claim to be, since the compiled publication (which
// may come from anyone) names them by a path on this machine.
#pragma once

#include <cstdint>
#include <string>

// Files larger than these are refused without being read.
inline constexpr int64_t kMaxIconFileBytes = int64_t{4} << 20;
inline constexpr int64_t kMaxBitmapFileBytes = int64_t{64} << 20;

// An icon file (".ico"): its directory, and each picture it lists a
// device-independent bitmap or a PNG picture within the file.
bool IsIconBytes(const std::string& bytes);
// A bitmap file (".bmp"): file header, information header, and for an
// uncompressed picture all of its rows within the file.
bool IsBitmapBytes(const std::string& bytes);

// The same for the regular file at path (a Linux path or a stored path);
// false for anything that is not a regular file of at most the size above.
bool IsIconFile(const std::string& path);
bool IsBitmapFile(const std::string& path);
