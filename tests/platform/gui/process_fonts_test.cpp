// Fonts added for the process: the number of faces asked of the font engine
// before a font is added is the number the platform then adds, whatever the
// format holds them (one font, a collection, a resource-fork suitcase, a
// WOFF wrapper, a bitmap font).
#include "platform/gui/process_fonts.h"

#include <string>

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/font_bytes.h"

using namespace font_bytes;

TEST(ProcessFonts, FacesAskedBeforeAddingAreTheFacesAdded) {
  struct Case {
    const char* what;
    std::string bytes;
    int64_t faces;
  } cases[] = {
      {"TrueType", TrueType("FvFaceOne"), 1},
      {"collection", Collection(Families("FvFaceColl", 5)), 5},
      {"suitcase", Suitcase(Families("FvFaceSuit", 70)), 70},
      {"WOFF", Woff("FvFaceWoff"), 1},
      {"BDF", Bdf("FvFaceBdf"), 1},
      {"no font", "not a font file.", 0},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProcessFontFaceCount(c.bytes), c.faces);
    const int id = AddProcessFont(c.bytes);
    EXPECT_EQ(id >= 0, c.faces > 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id).size(), c.faces);
  }
}
