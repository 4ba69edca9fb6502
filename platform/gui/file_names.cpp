/*
 * Converts between the programs' byte strings and Qt strings: names are shown through
 * NameBytesToUtf8 or NameWindowText, typed or picked names become QFile::encodeName bytes, and
 * StorableAnsi maps typed text to Windows-1252.
 */
#include "platform/gui/file_names.h"

#include <QFile>

#include "platform/gui/ansi.h"
#include "platform/core/window_text.h"
#include "platform/core/windows1252.h"

QString ShownName(const std::string& bytes) { return QString::fromStdString(NameBytesToUtf8(bytes)); }

QString WindowName(const std::string& bytes) { return QString::fromStdString(NameWindowText(bytes)); }

std::string FileSystemName(const QString& name) { return QFile::encodeName(name).toStdString(); }

bool StorableAnsi(const QString& text, std::string& out, QString& missing) {
  out.clear();
  missing.clear();
  out.reserve(static_cast<size_t>(text.size()));
  // Works on code points rather than UTF-16 units, so a character above U+FFFF gives one '?' and
  // one entry in missing.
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
