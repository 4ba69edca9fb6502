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
  if (twice >= divisor) q += ((product < 0) != (c < 0)) ? -1 : 1;
  if (q > INT_MAX || q < INT_MIN) return -1;
  return static_cast<int>(q);
}

std::string TrimBlanks(const std::string& s) {
  size_t end = s.size();
  while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  size_t start = 0;
  while (start < end && static_cast<unsigned char>(s[start]) <= 32) ++start;
  return s.substr(start, end - start);
}

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void DecodePercentEscapes(std::string& s) {
  // Every search restarts at the beginning of the text, but characters
  // before a decoded escape never hold "%", so one forward pass that stays
  // on a decoded character gives the same result in linear time.
  if (s.empty() || s[0] == '%') return;
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t p = s.find('%', i);
    if (p == std::string::npos) break;
    out.append(s, i, p - i);
    i = p;
    if (p + 2 >= s.size()) break;
    int hi = HexValue(s[p + 1]);
    int lo = HexValue(s[p + 2]);
    if (hi < 0 || lo < 0) break;
    s[p + 2] = static_cast<char>(hi * 16 + lo);
    i = p + 2;
    if (s[i] != '%') {
      out.push_back(s[i]);
      ++i;
    }
  }
  out.append(s, i, std::string::npos);
  s = std::move(out);
}

void ReplaceChar(std::string& s, char old_char, char new_char) {
  for (char& c : s)
    if (c == old_char) c = new_char;
}

std::string UrlToDosPath(const std::string& url, bool decode_percents) {
  std::string s = url;
  if (decode_percents) DecodePercentEscapes(s);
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
