// Small routines shared by the whole engine and by the viewer program:
// integer minimum, maximum and scaling, blank trimming, percent decoding and
// the URL-to-DOS-path conversion, and the large-block allocator.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/exceptions.h"

FV_DECLARE_EXCEPTION(EOutOfMemory, Exception);

inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }
// Clamps v to lo..hi.
inline int IntClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The largest length in pixels that a size read from HTML may set.
constexpr int MaxHtmlPixels = 32000;

// A * B / C computed in 64 bits and rounded half away from zero. A zero
// divisor or a result outside the 32-bit range gives -1, never a trap.
int MulDiv(int a, int b, int c);

// S without leading and trailing characters of code 0..32.
std::string TrimBlanks(const std::string& s);
// Replaces "%hh" escapes in place. An escape in the first position is never
// decoded, and decoding ends at the first "%" that is not followed by two
// hexadecimal digits. An escape that decodes to "%" is decoded again with
// the characters after it.
void DecodePercentEscapes(std::string& s);
void ReplaceChar(std::string& s, char old_char, char new_char);
// Percent-decodes the URL (unless told not to); a text holding "/" is then
// lower-cased, loses its "file:///" (or "file://") prefix and gets ":" for
// "|" and "\" for "/".
std::string UrlToDosPath(const std::string& url, bool decode_percents = true);
// UrlToDosPath; a result that starts with "\" gets ServerRoot in front.
std::string UrlToServerPath(const std::string& url, const std::string& server_root);

// A memory block from AllocBlock. Blocks of LargeBlockSize bytes and more
// are taken as large blocks, smaller ones from the ordinary heap.
class AllocRec {
 public:
  static constexpr int LargeBlockSize = 0xFF00;
  void* Ptr = nullptr;
  int Size = 0;
  bool Large = false;  // came from the large-block pool
};
// A zero-filled block of Size bytes; EOutOfMemory "Out of memory" when it
// cannot be had (a negative size included).
AllocRec* AllocBlock(int size);
// Releases the block the way it was obtained and frees the record.
void FreeBlock(AllocRec* rec);
