/*
 * Converts between Windows-1252 bytes and Unicode through the 32-entry table for 0x80..0x9F; every
 * other byte stands for the code point of its own value. TUtf8Char checks one UTF-8 sequence byte
 * by byte. TUtf8ToAnsi drives it over a stream of bytes and maps each finished character back to a
 * byte, while Utf8Sequence uses it to find the sequences that NameBytesToUtf8 copies unchanged.
 */
#include "platform/core/windows1252.h"

namespace {

// 0x80..0x9F of Windows-1252.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at i, with the code point it encodes; 0 when there is none.
size_t Utf8Sequence(const std::string& s, size_t i, char32_t& code) {
  TUtf8Char ch;
  if (!ch.Start(static_cast<unsigned char>(s[i]))) return 0;
  size_t k = i + 1;
  // k starts after the lead byte. Running out of input and a byte out of range both give 0, so the
  // caller treats the lead as a single byte. Example: C3 A9 adds up to code 0xE9 with length 2.
  for (; !ch.Complete(); ++k)
    if (k >= s.size() || !ch.Add(static_cast<unsigned char>(s[k]))) return 0;
  code = ch.Code();
  return k - i;
}

// One character as UTF-8.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

bool TUtf8Char::Start(unsigned char lead) {
  low_ = 0x80;
  high_ = 0xBF;
  have_ = 1;
  // 0xC0 and 0xC1 are refused because any sequence they start is an over-long form of an ASCII
  // character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length_ = 2;
    code_ = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length_ = 3;
    code_ = lead & 0x0F;
    if (lead == 0xE0) low_ = 0xA0;   // over-long below U+0800
    if (lead == 0xED) high_ = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length_ = 4;
    code_ = lead & 0x07;
    if (lead == 0xF0) low_ = 0x90;   // over-long below U+10000
    if (lead == 0xF4) high_ = 0x8F;  // above U+10FFFF
  } else {
    length_ = have_ = 0;
    return false;
  }
  return true;
}

bool TUtf8Char::Add(unsigned char c) {
  if (Complete() || c < low_ || c > high_) return false;
  code_ = (code_ << 6) | (c & 0x3F);
  ++have_;
  // Only the first continuation byte has a narrowed range; every later one is back to 0x80..0xBF.
  low_ = 0x80;
  high_ = 0xBF;
  return true;
}

int TUtf8ToAnsi::Start(unsigned char c, char out[1]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  open_ = ch_.Start(c);
  if (open_) return 0;
  out[0] = '?';
  return 1;
}

int TUtf8ToAnsi::Put(unsigned char c, char out[2]) {
  if (!open_) return Start(c, out);
  if (!ch_.Add(c)) {
    open_ = false;
    out[0] = '?';
    // The byte that broke the sequence is read again as a new start, and its output lands after
    // the "?".
    return 1 + Start(c, out + 1);
  }
  if (!ch_.Complete()) return 0;
  open_ = false;
  if (ch_.Code() == 0xFEFF) return 0;
  const int byte = UnicodeToAnsi(ch_.Code());
  out[0] = byte < 0 ? '?' : static_cast<char>(byte);
  return 1;
}

int TUtf8ToAnsi::Finish(char out[1]) {
  if (!open_) return 0;
  open_ = false;
  out[0] = '?';
  return 1;
}

std::string Utf8ToAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  TUtf8ToAnsi decoder;
  char chars[2];
  for (char c : bytes) out.append(chars, static_cast<size_t>(decoder.Put(static_cast<unsigned char>(c), chars)));
  out.append(chars, static_cast<size_t>(decoder.Finish(chars)));
  return out;
}

char16_t AnsiToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

int UnicodeToAnsi(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  // The table also holds the five unassigned codes as the C1 controls of their own value, so
  // U+0081 maps back to 0x81.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

std::string AnsiToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, AnsiToUnicode(c));
  return out;
}

std::string NameBytesToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    char32_t code = 0;
    // ASCII bytes skip the search; a lead byte that starts no well-formed sequence falls back to
    // its Windows-1252 character.
    const size_t length = c < 0x80 ? 0 : Utf8Sequence(bytes, i, code);
    if (length == 0) {
      AppendUtf8(out, AnsiToUnicode(c));
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

std::string Utf8Prefix(const std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t keep = max_bytes;
  // text[keep] is the first byte dropped. While it is a continuation byte, its character began
  // earlier, so keep moves back, at most three times: "é" (C3 A9) cut to 1 byte gives "".
  for (int back = 0; back < 3 && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80; ++back)
    --keep;
  return text.substr(0, keep);
}
