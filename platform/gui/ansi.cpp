#include "platform/gui/ansi.h"

namespace {

// 0x80..0x9F of Windows-1252; the unassigned 0x81, 0x8D, 0x8F, 0x90, 0x9D
// keep their C1 control values so every byte round-trips.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t AnsiToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

int UnicodeToAnsi(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

namespace {

QString Decode(const char* bytes, size_t n) {
  QString out;
  out.resize(static_cast<qsizetype>(n));
  for (size_t i = 0; i < n; ++i)
    out[static_cast<qsizetype>(i)] = QChar(AnsiToUnicode(static_cast<unsigned char>(bytes[i])));
  return out;
}

}  // namespace

QString AnsiToQString(const std::string& bytes) {
  if (bytes.size() <= kMaxWindowTextLength) return Decode(bytes.data(), bytes.size());
  QString out = Decode(bytes.data(), kMaxWindowTextLength - 1);
  out += QChar(0x2026);
  return out;
}

QString WindowText(QString text) {
  if (static_cast<size_t>(text.size()) <= kMaxWindowTextLength) return text;
  text.truncate(static_cast<qsizetype>(kMaxWindowTextLength) - 1);
  if (text.back().isHighSurrogate()) text.chop(1);
  text += QChar(0x2026);
  return text;
}

QString AnsiToQStringWhole(const std::string& bytes) { return Decode(bytes.data(), bytes.size()); }

std::string QStringToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    int b = UnicodeToAnsi(ch.unicode());
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}
