/*
 * Integer scaling with rounding, URL-to-path conversion, and the zero-filled block allocator whose
 * records AllocBlock creates and FreeBlock alone releases; UrlToServerPath builds on UrlToDosPath.
 */
#include "engine/base/engine_utils.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "platform/core/text.h"

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  int64_t q = product / c;
  int64_t r = product % c;
  // Round half away from zero: compare twice the remainder with the divisor.
  int64_t twice = r < 0 ? -2 * r : 2 * r;
  int64_t divisor = c < 0 ? -static_cast<int64_t>(c) : c;
  // For 7*1/2 the quotient 3 leaves remainder 1, and twice that equals the divisor 2, so the
  // result is 4; for -7*1/2 the signs differ and -3 becomes -4.
  if (twice >= divisor) q += ((product < 0) != (c < 0)) ? -1 : 1;
  if (q > INT_MAX || q < INT_MIN) return -1;
  return static_cast<int>(q);
}

std::string UrlToDosPath(const std::string& url, bool decode_percents) {
  std::string s = url;
  if (decode_percents) DecodePercentEscapes(s, TPercentRule::UntilFirstBad);
  if (s.find('/') == std::string::npos) return s;
  s = LowerCase(s);
  size_t p = s.find("file:///");
  if (p != std::string::npos) {
    s.erase(p, 8);
  } else {
    p = s.find("file://");
    if (p != std::string::npos) s.erase(p, 7);
  }
  ReplaceChar(s, '|', ':');
  ReplaceChar(s, '/', '\\');
  return s;
}

std::string UrlToServerPath(const std::string& url, const std::string& server_root) {
  std::string s = UrlToDosPath(url);
  if (!s.empty() && s[0] == '\\') s = server_root + s;
  return s;
}

AllocRec* AllocBlock(int size) {
  if (size < 0) throw EOutOfMemory("Out of memory");
  auto* rec = new AllocRec;
  rec->Size = size;
  rec->Large = size >= AllocRec::LargeBlockSize;
  // One byte more than asked is allocated, so even a zero size still asks for a byte.
  rec->Ptr = std::calloc(static_cast<size_t>(size) + 1, 1);
  if (!rec->Ptr) {
    delete rec;
    throw EOutOfMemory("Out of memory");
  }
  return rec;
}

void FreeBlock(AllocRec* rec) {
  if (!rec) return;
  std::free(rec->Ptr);
  delete rec;
}
