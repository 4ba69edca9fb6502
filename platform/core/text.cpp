#include "platform/core/text.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/exceptions.h"

namespace {
unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

unsigned char AnsiUpperChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;  // š œ ž
  if (c == 0xFF) return 0x9F;                                // ÿ
  if (c >= 0xE0 && c != 0xF7) return c - 0x20;               // à..þ except ÷
  return c;
}

unsigned char AnsiLowerChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

std::string UpperCase(const std::string& s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(AsciiUpper(static_cast<unsigned char>(ch)));
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(AsciiLower(static_cast<unsigned char>(ch)));
  return r;
}

std::string AnsiUpperCase(const std::string& s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(ch)));
  return r;
}

std::string AnsiLowerCase(const std::string& s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(ch)));
  return r;
}

int CompareText(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int d = AsciiUpper(static_cast<unsigned char>(a[i])) - AsciiUpper(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

int AnsiCompareText(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int d = AnsiLowerChar(static_cast<unsigned char>(a[i])) - AnsiLowerChar(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string IntToHex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits < 1 ? 1 : digits > 8 ? 8 : digits, v);
  return buf;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

int32_t StrToInt(const std::string& s) {
  std::string t = Trim(s);
  const char* p = t.c_str();
  bool neg = false;
  if (*p == '-' || *p == '+') neg = (*p++ == '-');
  int base = 10;
  if (*p == '$') { base = 16; ++p; }
  else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) { base = 16; p += 2; }
  if (*p == '\0') throw EConvertError("'" + s + "' is not a valid integer value");
  char* end = nullptr;
  unsigned long long v = std::strtoull(p, &end, base);
  if (*end != '\0' || v > 0xFFFFFFFFull || (base == 10 && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)))
    throw EConvertError("'" + s + "' is not a valid integer value");
  uint32_t u = static_cast<uint32_t>(v);
  if (neg) u = 0u - u;
  return static_cast<int32_t>(u);
}

int32_t StrToIntDef(const std::string& s, int32_t def) {
  try {
    return StrToInt(s);
  } catch (const EConvertError&) {
    return def;
  }
}

std::string StringReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  std::string r;
  size_t i = 0;
  for (size_t j; (j = s.find(from, i)) != std::string::npos; i = j + from.size()) r.append(s, i, j - i).append(to);
  return r.append(s, i, std::string::npos);
}
