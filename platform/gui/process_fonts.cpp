#include "platform/gui/process_fonts.h"

#include <algorithm>

#include <ft2build.h>
#include <freetype/freetype.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include "platform/gui/ansi.h"

int AddProcessFont(const std::string& bytes) {
  if (bytes.empty()) return -1;
  return QFontDatabase::addApplicationFontFromData(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

int64_t ProcessFontFaceCount(const std::string& bytes) {
  // The platform adds fonts through FreeType, one face index after the
  // other up to the count the first face states; opening with the face
  // index -1 gives that count without loading a face's glyphs.
  if (bytes.empty()) return 0;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Open_Args args{};
  args.flags = FT_OPEN_MEMORY;
  args.memory_base = reinterpret_cast<const FT_Byte*>(bytes.data());
  args.memory_size = static_cast<FT_Long>(bytes.size());
  FT_Face face = nullptr;
  int64_t faces = 0;
  if (FT_Open_Face(library, &args, -1, &face) == 0) {
    faces = std::max<int64_t>(face->num_faces, 0);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return faces;
}

std::vector<std::string> ProcessFontFamilies(int id) {
  std::vector<std::string> out;
  if (id < 0) return out;
  for (const QString& f : QFontDatabase::applicationFontFamilies(id)) out.push_back(QStringToAnsi(f));
  return out;
}
