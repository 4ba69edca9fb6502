/*
 * Converts between cp1252 bytes and Qt strings through the shared character table: window text
 * first goes through AnsiWindowText, the whole form maps each byte to one character, and the
 * reverse maps each character to one byte.
 */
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

QString AnsiToQString(const std::string& bytes) { return QString::fromStdString(AnsiWindowText(bytes)); }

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
