#include "platform/gui/process_fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include "platform/gui/ansi.h"

int AddProcessFont(const std::string& bytes) {
  if (bytes.empty()) return -1;
  return QFontDatabase::addApplicationFontFromData(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::vector<std::string> ProcessFontFamilies(int id) {
  std::vector<std::string> out;
  if (id < 0) return out;
  for (const QString& f : QFontDatabase::applicationFontFamilies(id)) out.push_back(QStringToAnsi(f));
  return out;
}
