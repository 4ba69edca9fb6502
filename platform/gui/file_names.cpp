#include "platform/gui/file_names.h"

#include <QFile>

#include "platform/gui/ansi.h"

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at i, with the code point it encodes; 0 when there is none (a
// stray continuation byte, a lead byte without its continuations, an
// over-long form, a surrogate or a code point above U+10FFFF).
size_t Utf8Sequence(const std::string& s, size_t i, char32_t& code) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // over-long below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // over-long below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 1; k < length; ++k) {
    if (!Continuation(byte(i + k))) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  return length;
}

}  // namespace

QString ShownName(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    char32_t code = 0;
    const size_t length = c < 0x80 ? 0 : Utf8Sequence(bytes, i, code);
    if (length == 0) {
      out += QChar(AnsiToUnicode(c));
      ++i;
    } else {
      out += QString::fromUcs4(&code, 1);
      i += length;
    }
  }
  return out;
}

std::string FileSystemName(const QString& name) { return QFile::encodeName(name).toStdString(); }

bool StorableAnsi(const QString& text, std::string& out, QString& missing) {
  out.clear();
  missing.clear();
  out.reserve(static_cast<size_t>(text.size()));
  const QList<uint> codes = text.toUcs4();
  for (uint code : codes) {
    const int b = UnicodeToAnsi(code);
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    out.push_back('?');
    const char32_t c = code;
    const QString character = QString::fromUcs4(&c, 1);
    if (!missing.contains(character)) missing += character;
  }
  return missing.isEmpty();
}
