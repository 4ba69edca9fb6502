/*
 * Byte-wise string routines: case mapping, case-blind comparison, trimming, percent decoding and
 * integer conversion, each a function without state. The ASCII routines touch only 'a'..'z' and
 * 'A'..'Z', while the Ansi ones also move the Windows-1252 accented letters by fixed offsets. All
 * return new strings except ReplaceChar and DecodePercentEscapes, which change the caller's string
 * in place.
 */
#include "platform/core/text.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/core/exceptions.h"

namespace {
unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace

unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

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
    // The sign comes from the first bytes that differ after upper-casing: "abc" against "ABD"
    // gives 'C' - 'D' = -1; bytes 0x80 and above are compared as they are.
    int d = AsciiUpper(static_cast<unsigned char>(a[i])) - AsciiUpper(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // When one string is a prefix of the other, the longer one is greater, so "ab" against "abc"
  // gives -1.
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

bool StartsWithTextAt(std::string_view text, size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (AsciiLower(static_cast<unsigned char>(text[at + k])) != static_cast<unsigned char>(word[k])) return false;
  return true;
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

std::string trimSpaces(const std::string& text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

void ReplaceChar(std::string& s, char old_char, char new_char) {
  for (char& c : s)
    if (c == old_char) c = new_char;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void DecodePercentEscapes(std::string& s, TPercentRule rule) {
  const bool until_first_bad = rule == TPercentRule::UntilFirstBad;
  // Under UntilFirstBad a leading "%" leaves s untouched, even "%41".
  if (until_first_bad && !s.empty() && s[0] == '%') return;
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '%') {
      out.push_back(s[i++]);
      continue;
    }
    // Both digits are read only when two characters follow the "%", so a "%4" at the very end is a
    // bad escape.
    const int hi = i + 2 < s.size() ? HexDigitValue(s[i + 1]) : -1;
    const int lo = i + 2 < s.size() ? HexDigitValue(s[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      // The loop stops with i at this "%", and the append after it copies that "%" and everything
      // after it undecoded: "a%zz%41" stays as it is, where EachOnce gives "a%zzA".
      if (until_first_bad) break;
      out.push_back(s[i++]);
      continue;
    }
    const char c = static_cast<char>(hi * 16 + lo);
    // Example: in "a%2541" the "%25" decodes to "%", which with the following "41" then gives "A",
    // for "aA"; EachOnce gives "a%41".
    if (until_first_bad && c == '%') {
      // The decoded "%" stands where the second digit was and starts an
      // escape again; the characters before it never hold "%", so the scan
      // goes on from here rather than from the start of the text.
      s[i + 2] = c;
      i += 2;
      continue;
    }
    out.push_back(c);
    i += 3;
  }
  out.append(s, i, std::string::npos);
  s = std::move(out);
}

std::string IntToHex(uint32_t v, int digits) {
  char buf[16];
  // Digits is clamped to 1..8, and more digits are written when v needs them: IntToHex(255, 1)
  // gives "FF", IntToHex(10, 4) gives "000A".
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
  // A hexadecimal value may be any 32-bit pattern, so "$FFFFFFFF" is -1; a decimal one stops at
  // 2147483647, or 2147483648 after a minus sign.
  if (*end != '\0' || v > 0xFFFFFFFFull || (base == 10 && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)))
    throw EConvertError("'" + s + "' is not a valid integer value");
  uint32_t u = static_cast<uint32_t>(v);
  // The negation is done in unsigned arithmetic, so "-2147483648" becomes 0x80000000, the smallest
  // int32_t, with no signed overflow.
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
  // Matches are taken left to right without overlap, and the inserted text is not searched again:
  // "aaa" with "aa" replaced by "b" gives "ba".
  for (size_t j; (j = s.find(from, i)) != std::string::npos; i = j + from.size()) r.append(s, i, j - i).append(to);
  return r.append(s, i, std::string::npos);
}
