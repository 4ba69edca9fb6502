#include "platform/gui/ansi.h"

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
