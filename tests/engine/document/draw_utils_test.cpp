/*
 * Checks the drawing helpers on real bitmaps: wrapped text that draws only lines fitting wholly
 * inside the rectangle, the extent of a prefix of a string, raised and sunken frame colours chosen
 * against the document background, and the printed form-control box. Results are read back as
 * pixels and compared with ColorToRGB of the expected colours.
 */
#include "engine/document/draw_utils.h"

#include <gtest/gtest.h>

#include "engine/document/section_list.h"
#include "platform/gui/bitmap.h"

namespace {
int InkLines(TBitmap& bitmap, int line_height) {
  const QImage& img = bitmap.Image();
  int lines = 0;
  // Counts bands of one line height that hold any dark pixel.
  for (int top = 0; top + line_height <= img.height(); top += line_height) {
    bool ink = false;
    for (int y = top; y < top + line_height && !ink; ++y)
      for (int x = 0; x < img.width() && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
    lines += ink;
  }
  return lines;
}
}  // namespace

TEST(DrawUtilsTest, WrappedTextBreaksAtBlanksWhileLinesFit) {
  TBitmap probe(10, 10);
  probe.Canvas().Font().SetName("Arial");
  probe.Canvas().Font().SetSize(10);
  int lh = probe.Canvas().TextHeight("A");
  // "mmm mmm " fits two words per line, so five words give three lines, and a height below one
  // line draws none.
  int width = probe.Canvas().TextWidth("mmm mmm ");
  struct Case { int height; int lines; };
  for (const Case& c : {Case{10 * lh, 3}, Case{2 * lh, 2}, Case{lh, 1}, Case{lh - 1, 0}}) {
    TBitmap b(width, 10 * lh);
    b.Canvas().Font().SetName("Arial");
    b.Canvas().Font().SetSize(10);
    b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    DrawWrappedText(b.Canvas(), Rect(0, 0, width, c.height), "mmm mmm mmm mmm mmm");
    EXPECT_EQ(InkLines(b, lh), c.lines) << c.height;
  }
  // Only the first 3 characters are measured.
  EXPECT_EQ(GetXExtent(probe.Canvas(), "mmmx", 3), probe.Canvas().TextWidth("mmm"));
  EXPECT_EQ(GetXExtent(probe.Canvas(), "mmm", 0), 0);
}

TEST(DrawUtilsTest, RaisedAndSunkenFrameColours) {
  struct Case { TColor background; bool raised; TColor top_left, bottom_right; };
  // On a white background the light edge is silver instead of clBtnHighlight.
  const Case cases[] = {
      {clWhite, true, clSilver, clBtnShadow},
      {clWhite, false, clBtnShadow, clSilver},
      {clBtnFace, true, clBtnHighlight, clBtnShadow},
      {clBtnFace, false, clBtnShadow, clBtnHighlight},
  };
  for (const auto& c : cases) {
    TSectionList doc(nullptr, nullptr);
    doc.Background = c.background;
    TBitmap b(20, 20);
    RaisedRect(doc, b.Canvas(), Rect(2, 2, 12, 12), c.raised);
    EXPECT_EQ(b.Pixel(2, 7), ColorToRGB(c.top_left));
    EXPECT_EQ(b.Pixel(7, 2), ColorToRGB(c.top_left));
    EXPECT_EQ(b.Pixel(12, 7), ColorToRGB(c.bottom_right));
    EXPECT_EQ(b.Pixel(7, 12), ColorToRGB(c.bottom_right));
    EXPECT_EQ(b.Pixel(7, 7), clWhite);
  }
}

TEST(DrawUtilsTest, PrintedFormControlBox) {
  TBitmap b(30, 30);
  b.Canvas().Brush().SetColor(clBlack);
  b.Canvas().FillRect(Rect(0, 0, 30, 30));
  b.Canvas().Brush().SetColor(clRed);
  // Fills the inside white and frames its edges, leaves the black outside as it was and restores
  // the caller's red brush.
  FormControlRect(b.Canvas(), Rect(5, 5, 25, 25), false);
  EXPECT_EQ(b.Pixel(15, 15), clWhite);
  EXPECT_EQ(b.Pixel(5, 15), ColorToRGB(clBtnShadow));
  EXPECT_EQ(b.Pixel(24, 15), ColorToRGB(clSilver));
  EXPECT_EQ(b.Pixel(2, 2), clBlack);
  EXPECT_EQ(b.Canvas().Brush().Color, clRed);  // the brush is the caller's again
}
