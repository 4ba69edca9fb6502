// Small routines shared by the whole engine and by the viewer program:
// integer minimum, maximum and scaling, the URL-to-DOS-path conversion, and
// the large-block allocator. Trimming, percent decoding and character
// replacement are platform/core/text.h's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/exceptions.h"

FV_DECLARE_EXCEPTION(EOutOfMemory, Exception);

inline int IntMax(int a, int b) { return a > b ? a : b; }
// Clamps v to lo..hi.
inline int IntClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The largest length in pixels that a size read from HTML may set.
constexpr int MaxHtmlPixels = 32000;

// A * B / C computed in 64 bits and rounded half away from zero. A zero
// divisor or a result outside the 32-bit range gives -1, never a trap.
int MulDiv(int a, int b, int c);

// The URL in path form: percent-decoded first (by the engine's rule,
// TPercentRule::UntilFirstBad) unless told not to; then a text holding "/"
// is lower-cased, loses its first "file:///" (else its first "file://") and
// gets ":" for every "|" and "\" for every "/". A text without "/" comes
// back (decoded but) unchanged.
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
