/*
 * Checks font sizing and font runs: nominal sizes scaled by the document's base size, HTML size
 * indexes kept within 1 to 7, face lists resolved to an installed face, and TFontList runs that
 * take the document's faces and link colours, are found by text position and copy deeply.
 * SetNominalSize and UpdateFonts read the section list's settings, so those are set first.
 */
#include "engine/document/fonts.h"

#include <gtest/gtest.h>

#include "engine/markup/html_tables.h"
#include "engine/document/section_list.h"

TEST(FontSizeTest, NominalSizesScaleWithTheBaseSize) {
  struct Case { int base, nominal, want; };
  // Scaling is nominal * base / 12, rounded: base 15 and 10 give 12.5, so 13; base 6 and 8 give 4.
  // Results clip to MaxFontPoints, and nominal 0 gives 1.
  for (const Case& c : {Case{12, 10, 10}, Case{15, 10, 13}, Case{12, 36, 36}, Case{6, 8, 4},
                        Case{24, 12, 24}, Case{100000, 36, MaxFontPoints}, Case{12, 0, 1}})
    EXPECT_EQ(ScaledFontSize(c.base, c.nominal), c.want) << c.base << " " << c.nominal;
  TSectionList list(nullptr, nullptr);
  list.BaseFontSize = 15;
  TMyFont font;
  SetNominalSize(font, list, 10);
  EXPECT_EQ(font.NominalSize, 10);
  EXPECT_EQ(font.Size(), 13);
}

TEST(FontSizeTest, FontAndBaseFontSizeIndexes) {
  struct Case { const char* value; int int_value, base, want; };
  // Signed values add to the base index, plain values stand alone, and results clamp to 1 to 7;
  // "+" alone reads as 0 and gives 1.
  const Case cases[] = {
      {"+2", 2, 3, 5},   // BASEFONT SIZE=+2 with base index 3
      {"-1", -1, 3, 2},  {"+10", 10, 3, 7}, {"-9", -9, 3, 1},
      {"2", 2, 5, 2},    {"99", 99, 3, 7},  {"+", 0, 3, 1},
      {"-2147483648", -2147483647 - 1, 3, 1},
  };
  for (const auto& c : cases) {
    int index = HtmlFontSizeIndex(c.value, c.int_value, c.base);
    EXPECT_EQ(index, c.want) << c.value;
  }
  // Index 5 is 18 points, 15 in the PRE row.
  EXPECT_EQ(FontSizeForIndex(HtmlFontSizeIndex("+2", 2, 3)), 18);
  EXPECT_EQ(PreFontSizeForIndex(HtmlFontSizeIndex("+2", 2, 3)), 15);
}

TEST(FontFaceTest, FaceListsResolveToTheFirstInstalledFace) {
  EXPECT_TRUE(FontFaceInstalled("Arial"));  // through its metric-compatible family
  EXPECT_FALSE(FontFaceInstalled("No Such Face Anywhere"));
  EXPECT_EQ(FirstInstalledFace("No Such Face, Arial, Helvetica"), "Arial");
  EXPECT_EQ(FirstInstalledFace(" Courier New ,Arial"), "Courier New");
  EXPECT_EQ(FirstInstalledFace("Nope One, Nope Two"), "Nope One");
  EXPECT_EQ(FirstInstalledFace(" , "), "");
  // Only the first 50 characters of the value count.
  EXPECT_EQ(FirstInstalledFace(std::string(48, 'x') + ", Arial"), std::string(48, 'x'));
}

namespace {
TMyFont* NewFont(int nominal, bool fixed = false) {
  auto* f = new TMyFont;
  f->NominalSize = nominal;
  f->FixedPitch = fixed;
  return f;
}
}  // namespace

TEST(FontRunTest, DocumentFontAndLinkColours) {
  TSectionList list(nullptr, nullptr);
  list.SetFonts("Arial", "Courier New", 12, clRed, clBlue, clWhite);
  TFontList runs;
  runs.Add(new TFontObj(NewFont(12), 0));
  // The second run starts at text position 5 and is fixed-pitch, so UpdateFonts gives it the fixed
  // face.
  runs.Add(new TFontObj(NewFont(24, true), 5));
  TUrlTarget link;
  link.URL = "x.htm";
  runs[1]->SetLink(&link);
  runs.UpdateFonts(list);
  EXPECT_EQ(runs[0]->RunFont->Name(), "Arial");
  // Colours come back with clPaletteFlag set; the linked run takes the link colour and returns to
  // the text colour when its link is removed.
  EXPECT_EQ(runs[0]->RunFont->Color(), clRed | clPaletteFlag);
  EXPECT_EQ(runs[1]->RunFont->Name(), "Courier New");
  EXPECT_EQ(runs[1]->RunFont->Size(), 24);
  EXPECT_EQ(runs[1]->RunFont->Color(), clBlue | clPaletteFlag);
  runs[1]->SetLink(nullptr);
  runs.UpdateFonts(list);
  EXPECT_EQ(runs[1]->RunFont->Color(), clRed | clPaletteFlag);
  // The metrics follow the font: twice the size, a taller line.
  EXPECT_GT(runs[1]->LineHeight, runs[0]->LineHeight);
  int descent = 0;
  EXPECT_EQ(runs[0]->HeightOf(descent), runs[0]->LineHeight);
  EXPECT_GT(descent, 0);
  int before = runs[0]->LineHeight;
  // Resizing a run's font updates that run's LineHeight.
  runs[0]->RunFont->SetSize(36);
  EXPECT_GT(runs[0]->LineHeight, before);
}

TEST(FontRunTest, RunsByPosition) {
  TFontList runs;
  runs.Add(new TFontObj(NewFont(12), 0));
  runs.Add(new TFontObj(NewFont(14), 4));
  runs.Add(new TFontObj(NewFont(18), 9));
  struct Case { int pos, index, to_next; };
  // CharsToNextRun counts to the next run's start, or to the given end 20 for the last run: 20 -
  // 50 = -30.
  for (const Case& c : {Case{0, 0, 4}, Case{3, 0, 1}, Case{4, 1, 5}, Case{8, 1, 1},
                        Case{9, 2, 11}, Case{50, 2, -30}}) {
    int index = -2;
    TFontObj* run = runs.RunAtPos(c.pos, index);
    EXPECT_EQ(index, c.index) << c.pos;
    EXPECT_EQ(run, runs[c.index]) << c.pos;
    EXPECT_EQ(runs.CharsToNextRun(c.pos, 20), c.to_next) << c.pos;
  }
  int overhang = -1;
  EXPECT_EQ(runs.FontAtPos(5, overhang), runs[1]->RunFont.get());
  EXPECT_EQ(overhang, 0);
  TFontList empty;
  int index;
  EXPECT_EQ(empty.RunAtPos(3, index), nullptr);
}

TEST(FontRunTest, CopiesAreIndependent) {
  TFontList runs;
  runs.Add(new TFontObj(NewFont(12), 0));
  runs[0]->ScriptShift = 2;
  TUrlTarget link;
  link.Assign("a.htm", "main");
  runs[0]->SetLink(&link);
  TFontList copy;
  copy.CreateCopy(runs);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy[0]->ScriptShift, 2);
  EXPECT_EQ(copy[0]->Link->Target, "main");
  EXPECT_EQ(copy[0]->RunFont->NominalSize, 12);
  EXPECT_NE(copy[0]->RunFont.get(), runs[0]->RunFont.get());
  int line = copy[0]->LineHeight;
  copy[0]->RunFont->SetSize(40);  // no change notification on a copy
  EXPECT_EQ(copy[0]->LineHeight, line);
}
