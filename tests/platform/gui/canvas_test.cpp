// Drawing on an off-screen bitmap, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontInfo>
#include <QPicture>
#include <QPrinter>

#include "platform/gui/ansi.h"
#include "platform/gui/canvas.h"
#include "tests/support/pdf_content.h"
#include "tests/support/temp_dir.h"

namespace {

// Paints through the canvas over the whole w x h area, so every pixel starts at one known colour.
TBitmap Filled(int w, int h, TColor c) {
  TBitmap b(w, h);
  b.Canvas().Brush().SetColor(c);
  b.Canvas().FillRect(Rect(0, 0, w, h));
  return b;
}

}  // namespace

// References such as system colours and palette-relative values come out as plain 24-bit values.
// An unknown system colour and clNone both give 0.
TEST(Color, ReferencesResolveToPlainRgb) {
  struct Case { TColor in, out; } cases[] = {
      {clRed, 0x0000FF},           {0x02FF8040, 0xFF8040},  // palette-relative flag masked
      {clBtnFace, 0xC0C0C0},       {clBtnShadow, 0x808080},
      {clBtnHighlight, 0xFFFFFF},  {clWindowText, 0x000000},
      {clHighlight, 0x800000},     {clInfoBk, 0xE1FFFF},
      {static_cast<TColor>(0x800000FF), 0},  // unknown system colour
      {clNone, 0},
  };
  // The input is streamed in hex so a failure shows which colour reference it was.
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.in), c.out) << std::hex << c.in;
  // Conversions to and from QColor keep each of the three components as given.
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(FromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
}

// Bytes in the high range go through the module's own table rather than mapping one-to-one. Every
// byte from 1 to 255 must survive the round trip. A character the table lacks comes back as '?'
// while its neighbours are kept.
TEST(Ansi, HighRangeUsesOwnTableAndRoundTrips) {
  EXPECT_EQ(AnsiToQString("\x80\x93\x94\x9F"), QString::fromUtf8("\u20AC\u201C\u201D\u0178"));
  EXPECT_EQ(AnsiToQString("\xE9"), QString::fromUtf8("\u00E9"));
  std::string all;
  // Byte 0 is left out; the string holds bytes 1 to 255 in order.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("a\u4E2Db")), "a?b");
}

// Text for the window system is cut to a sane length, marked with an
// ellipsis; the whole text is there for what needs every character.
TEST(Ansi, WindowTextIsCutAndWholeTextIsNot) {
  // 5,800,000 bytes is far past the limit. The cut text is exactly kMaxWindowTextLength characters
  // long and ends in U+2026. Its first character is still the mapped high byte, so mapping happens
  // before cutting.
  const std::string title(5800000, '\x80');
  const QString cut = AnsiToQString(title);
  ASSERT_EQ(static_cast<size_t>(cut.size()), kMaxWindowTextLength);
  EXPECT_EQ(cut.back(), QChar(0x2026));
  EXPECT_EQ(cut.front(), QChar(0x20AC));
  // A string exactly at the limit comes back whole: the limit itself is allowed.
  const std::string fits(kMaxWindowTextLength, 'a');
  EXPECT_EQ(QStringToAnsi(AnsiToQString(fits)), fits);
  // The whole variant gives one character per byte, all 5,800,000 of them.
  EXPECT_EQ(static_cast<size_t>(AnsiToQStringWhole(title).size()), title.size());
}

// The 3 x 3 source drawn at (1,1) covers pixels (1,1) to (3,3) of the 5 x 5 destination, so (2,2)
// is inside and (0,0) and (4,4) are not. Expectations are computed on the TColor bits. ~ also sets
// the top byte, so & 0xFFFFFF keeps only the 24 colour bits.
TEST(Canvas, RasterOperationsCombineSourceAndDestination) {
  const TColor d = RGB(0xF0, 0x0F, 0x55), s = RGB(0xCC, 0x33, 0xAA);
  struct Case { TCopyMode mode; TColor expect; } cases[] = {
      {TCopyMode::cmSrcCopy, s},
      {TCopyMode::cmSrcAnd, s & d},
      {TCopyMode::cmSrcPaint, s | d},
      {TCopyMode::cmSrcInvert, s ^ d},
      {TCopyMode::cmSrcErase, s & ~d & 0xFFFFFF},
      {TCopyMode::cmAndNotSrc, d & ~s & 0xFFFFFF},
      {TCopyMode::cmNotSrcCopy, ~s & 0xFFFFFF},
      {TCopyMode::cmMergePaint, (~s | d) & 0xFFFFFF},
      {TCopyMode::cmDstInvert, ~d & 0xFFFFFF},
      {TCopyMode::cmBlackness, 0},
      {TCopyMode::cmWhiteness, 0xFFFFFF},
  };
  // The destination is rebuilt for each case so earlier operations cannot build up in it.
  TBitmap src = Filled(3, 3, s);
  for (const Case& c : cases) {
    TBitmap dst = Filled(5, 5, d);
    // Draw combines pixels by the canvas's current copy mode, so the mode must be set first.
    dst.Canvas().SetCopyMode(c.mode);
    dst.Canvas().Draw(1, 1, src);
    EXPECT_EQ(dst.Pixel(2, 2), c.expect) << static_cast<int>(c.mode);
    EXPECT_EQ(dst.Pixel(0, 0), d) << "outside the copy " << static_cast<int>(c.mode);
    EXPECT_EQ(dst.Pixel(4, 4), d) << "outside the copy " << static_cast<int>(c.mode);
  }
}

// The 4 x 4 picture is stretched into the 8 x 8 rect at (2,2), so source pixel (x,y) covers
// destination x 2+2x..3+2x and y 2+2y..3+2y. Transparent (0,3) becomes (2..3, 8..9), where lime
// shows through, and (3,3) becomes (8..9, 8..9). Red (3,2) becomes (8..9, 6..7), which covers
// (9,7).
TEST(Canvas, MaskedDrawingKeepsTheBackgroundUnderSetBits) {
  TBitmap pic = Filled(4, 4, clRed);
  pic.SetPixel(0, 3, clBlue);  // lower-left colour is the transparent one
  pic.SetPixel(3, 3, clBlue);
  TMask mask = TMask::FromLowerLeft(pic);
  EXPECT_TRUE(mask.Transparent(0, 3));
  EXPECT_TRUE(mask.Transparent(3, 3));
  EXPECT_FALSE(mask.Transparent(1, 1));

  TBitmap dst = Filled(10, 10, clLime);
  dst.Canvas().StretchDrawMasked(Rect(2, 2, 10, 10), pic, mask);  // twice the size
  EXPECT_EQ(dst.Pixel(2, 2), clRed);
  EXPECT_EQ(dst.Pixel(9, 7), clRed);
  EXPECT_EQ(dst.Pixel(2, 8), clLime);  // scaled lower-left pixel
  EXPECT_EQ(dst.Pixel(3, 9), clLime);
  EXPECT_EQ(dst.Pixel(9, 9), clLime);
  EXPECT_EQ(dst.Pixel(1, 1), clLime);

  // The AND/OR sequence with the mask as a picture gives the same pixels.
  TBitmap seq = Filled(10, 10, clLime);
  // The copy's copy mode and drawing change only the copy; pic keeps its pixels for the direct
  // call above. The copy is ANDed with the mask bitmap XORed onto white, which is the mask's
  // complement.
  TBitmap black_where_clear = pic;
  black_where_clear.Canvas().SetCopyMode(TCopyMode::cmSrcAnd);
  TBitmap inverted = Filled(4, 4, clWhite);
  inverted.Canvas().SetCopyMode(TCopyMode::cmSrcInvert);
  inverted.Canvas().Draw(0, 0, mask.ToBitmap());
  black_where_clear.Canvas().Draw(0, 0, inverted);
  // The destination is ANDed with the stretched mask and then ORed with the prepared picture. This
  // is the two-pass form that StretchDrawMasked must match pixel for pixel.
  seq.Canvas().SetCopyMode(TCopyMode::cmSrcAnd);
  seq.Canvas().StretchDraw(Rect(2, 2, 10, 10), mask.ToBitmap());
  seq.Canvas().SetCopyMode(TCopyMode::cmSrcPaint);
  seq.Canvas().StretchDraw(Rect(2, 2, 10, 10), black_where_clear);
  // ASSERT stops at the first differing pixel instead of reporting up to 100.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(seq.Pixel(x, y), dst.Pixel(x, y)) << x << "," << y;
}

// A line from (1,1) to (6,1) colours x 1..5. Rectangle(2,3,7,8) outlines (2,3) to (6,7), leaves
// column 7 and row 8 untouched, and fills its inside with the brush.
TEST(Canvas, LinesLeaveOutTheirEndPointAndRectanglesTheirRightBottom) {
  TBitmap b = Filled(10, 10, clWhite);
  TCanvas& c = b.Canvas();
  c.Pen().SetColor(clBlack);
  c.MoveTo(1, 1);
  c.LineTo(6, 1);
  EXPECT_EQ(b.Pixel(1, 1), clBlack);
  EXPECT_EQ(b.Pixel(5, 1), clBlack);
  EXPECT_EQ(b.Pixel(6, 1), clWhite);

  c.Pen().SetColor(clRed);
  c.Brush().SetColor(clBlue);
  c.Rectangle(2, 3, 7, 8);
  EXPECT_EQ(b.Pixel(2, 3), clRed);
  EXPECT_EQ(b.Pixel(6, 7), clRed);
  EXPECT_EQ(b.Pixel(7, 7), clWhite);
  EXPECT_EQ(b.Pixel(6, 8), clWhite);
  EXPECT_EQ(b.Pixel(4, 5), clBlue);
}

TEST(Canvas, WindowOriginAndClipRegion) {
  TBitmap b = Filled(20, 20, clWhite);
  TCanvas& c = b.Canvas();
  // With the origin at (100,50), logical point (100,50) lands on pixel (0,0). The 2 x 2 fill
  // covers pixels 0..1, so (2,2) stays white. The origin is reset so the region test below draws
  // unshifted.
  c.SetWindowOrg(100, 50);
  c.Brush().SetColor(clRed);
  c.FillRect(Rect(100, 50, 102, 52));
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  EXPECT_EQ(b.Pixel(2, 2), clWhite);
  c.SetWindowOrg(0, 0);

  // The ellipse touches the middle of each box edge, not the corners: (10,10) is inside, (0,19) is
  // not. Filling the whole bitmap under this clip changes only the ellipse, so (19,19) stays
  // white.
  TRegion ellipse = TRegion::FromEllipse(Rect(0, 0, 20, 20));
  EXPECT_TRUE(ellipse.Contains({10, 10}));
  EXPECT_FALSE(ellipse.Contains({0, 19}));
  c.SetClipRegion(ellipse);
  c.Brush().SetColor(clBlue);
  c.FillRect(Rect(0, 0, 20, 20));
  c.ClearClip();
  EXPECT_EQ(b.Pixel(10, 10), clBlue);
  EXPECT_EQ(b.Pixel(19, 19), clWhite);
}

// Assign leaves both bitmaps on one pixel buffer, as the equal constBits shows. Drawing on b gives
// it its own copy, and a keeps red.
TEST(Bitmap, AssignmentSharesUntilOneIsChanged) {
  TBitmap a = Filled(4, 4, clRed);
  TBitmap b;
  b.Assign(a);
  EXPECT_EQ(a.Image().constBits(), b.Image().constBits());
  b.Canvas().Brush().SetColor(clBlue);
  b.Canvas().FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(b.Pixel(1, 1), clBlue);
  EXPECT_EQ(a.Pixel(1, 1), clRed);
}

class TextTest : public ::testing::Test {
 protected:
  // Rows that hold any pixel of the given colour.
  static std::pair<int, int> InkRows(const TBitmap& b, TColor ink) {
    // Every pixel is scanned; an exact colour match means anti-aliased edge pixels in other shades
    // are not counted. {-1, -1} means no ink at all.
    int first = -1, last = -1;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) == ink) {
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }
};

// Size 12 at 96 dpi is 16 pixels (12 * 96 / 72), and Height reports it as -16. The family check
// makes sure the metrics come from the Liberation face, not a fallback. For example, for Times New
// Roman: 14 ascent + 3 descent = 17, and 17 - 16 = 1 internal leading.
TEST_F(TextTest, MetricsAt96DpiFromLiberationFaces) {
  struct Case { const char* name; const char* family; int height, ascent, descent, leading; } cases[] = {
      {"Times New Roman", "Liberation Serif", 17, 14, 3, 1},
      {"Arial", "Liberation Sans", 17, 14, 3, 1},
      {"Courier New", "Liberation Mono", 18, 13, 5, 0},
  };
  for (const Case& c : cases) {
    TFont f;
    f.SetName(c.name);
    f.SetSize(12);  // 16 pixels
    EXPECT_EQ(QFontInfo(f.ToQFont()).family(), c.family) << "the face Qt actually uses";
    EXPECT_EQ(f.Height(), -16);
    TTextMetric m = f.Metrics();
    EXPECT_EQ(m.Height, c.height) << c.name;
    EXPECT_EQ(m.Ascent, c.ascent) << c.name;
    EXPECT_EQ(m.Descent, c.descent) << c.name;
    EXPECT_EQ(m.ExternalLeading, c.leading) << c.name;
    EXPECT_EQ(m.InternalLeading, c.height - 16) << c.name;
  }
  TFont mono;
  mono.SetName("Courier New");
  mono.SetSize(10);
  // In the monospaced face narrow and wide letters take equal widths; serif leaves its size unset.
  EXPECT_EQ(mono.TextWidth("iiii"), mono.TextWidth("MMMM"));
  TFont serif;
  serif.SetName("Times New Roman");
  EXPECT_LT(serif.TextWidth("iiii"), serif.TextWidth("MMMM"));
  // The name lookup ignores letter case.
  EXPECT_EQ(ResolveFontFamily("ARIAL"), "Liberation Sans");
}

TEST_F(TextTest, OpaqueAndTransparentTextAtTopAndBaseline) {
  // Opaque text fills its cell with the brush colour; bsClear leaves the background. The corner
  // pixel checked is the cell's bottom-left, in the descent under "H", where no glyph ink falls.
  // H's bottom row is the row above the baseline, Ascent rows below the top: 3 + Ascent - 1.
  for (bool opaque : {true, false}) {
    TBitmap b = Filled(60, 30, clWhite);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Font().SetColor(clRed);
    if (opaque) c.Brush().SetColor(clYellow);
    else c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(2, 3, "Hx");
    TTextMetric m = c.TextMetrics();
    int w = c.TextWidth("Hx");
    // A cell corner no glyph reaches: the descent area under "H".
    TColor corner = b.Pixel(2, 3 + m.Height - 1);
    EXPECT_EQ(corner, opaque ? clYellow : clWhite);
    EXPECT_EQ(b.Pixel(2 + w, 3), clWhite);  // just right of the cell
    auto rows = InkRows(b, clRed);
    ASSERT_GE(rows.first, 0);
    EXPECT_EQ(rows.second, 3 + m.Ascent - 1) << "H sits on the baseline";
  }
  TBitmap b = Filled(60, 30, clWhite);
  TCanvas& c = b.Canvas();
  c.Font().SetName("Arial");
  c.Font().SetSize(12);
  c.Font().SetColor(clRed);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  // With taBaseline, y is the baseline itself, so with y = 20 the lowest ink row is 19.
  c.SetTextAlign(taBaseline);
  c.TextOut(2, 20, "H");
  EXPECT_EQ(InkRows(b, clRed).second, 19);
}

TEST_F(TextTest, ClippedTextAndWordBreakMeasure) {
  TBitmap b = Filled(60, 30, clWhite);
  TCanvas& c = b.Canvas();
  c.Font().SetName("Arial");
  c.Font().SetSize(12);
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  // Text starting at y = 2 would reach well below row 7. The clip rect's rows 0..7 bound the ink
  // instead.
  c.TextRect(Rect(0, 0, 60, 8), 2, 2, "HHHH");
  auto rows = InkRows(b, clBlack);
  ASSERT_GE(rows.first, 0);
  EXPECT_LE(rows.second, 7);

  // Just wider than "one two", the box wraps "one two three" into two lines, and DT_CALCRECT
  // returns their height. In "&Print" the ampersand is a prefix mark, not drawn, so the measured
  // width is that of "Print".
  TRect r = Rect(0, 0, c.TextWidth("one two") + 2, 0);
  int h = c.DrawText("one two three", r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * c.TextMetrics().Height);
  TRect one = Rect(0, 0, 200, 0);
  EXPECT_EQ(c.DrawText("&Print", one, DT_CALCRECT), c.TextMetrics().Height);
  EXPECT_EQ(one.Width(), c.TextWidth("Print"));
}

TEST(Canvas, CopiesFromItselfAsBackgroundTilesDo) {
  TBitmap b = Filled(8, 4, clWhite);
  TCanvas& c = b.Canvas();
  c.Brush().SetColor(clRed);
  c.FillRect(Rect(0, 0, 2, 2));
  c.SetPixel(1, 1, clBlue);
  // The source (0,0)-(2,2), red with blue at (1,1), copies to (4,2)-(6,4) on the same canvas:
  // (4,2) is red and (5,3) is blue. (6,3) lies past the right edge of the copy.
  c.CopyRect(Rect(4, 2, 6, 4), c, Rect(0, 0, 2, 2));
  EXPECT_EQ(b.Pixel(4, 2), clRed);
  EXPECT_EQ(b.Pixel(5, 3), clBlue);
  EXPECT_EQ(b.Pixel(6, 3), clWhite);
}

TEST(Canvas, NonRasterDevicesGetTheSameMaskedPixelsAndRefuseRasterOps) {
  TBitmap pic = Filled(2, 2, clRed);
  // One transparent bit, at (1,1); stretched twice over, it covers (2..3, 2..3), which is why
  // (3,3) keeps the background.
  TMask mask(2, 2);
  mask.SetTransparent(1, 1, true);
  QPicture recording;
  {
    TCanvas c(&recording);
    EXPECT_FALSE(c.IsRaster());
    c.StretchDrawMasked(Rect(0, 0, 4, 4), pic, mask);
    c.SetCopyMode(TCopyMode::cmSrcAnd);
    EXPECT_THROW(c.Draw(0, 0, pic), EInvalidGraphicOperation);
    EXPECT_THROW(c.InvertRect(Rect(0, 0, 1, 1)), EInvalidGraphicOperation);
  }
  QImage played(4, 4, QImage::Format_RGB32);
  played.fill(Qt::green);
  {
    QPainter p(&played);
    recording.play(&p);
  }
  TBitmap direct = Filled(4, 4, clLime);
  direct.Canvas().StretchDrawMasked(Rect(0, 0, 4, 4), pic, mask);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(FromQRgb(played.pixel(x, y)), direct.Pixel(x, y)) << x << "," << y;
  EXPECT_EQ(direct.Pixel(3, 3), clLime);
}

TEST(Canvas, PrinterCanvasKnowsItsResolution) {
  TestTempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.Path() + "/page.pdf"));
  {
    TCanvas c(&printer);
    EXPECT_EQ(c.DeviceDpiX(), printer.resolution());
    // One logical unit per screen pixel, as the document printer maps it.
    c.SetWindowExt(96, 96);
    c.SetViewportExt(c.DeviceDpiX(), c.DeviceDpiY());
    EXPECT_EQ(c.LogicalToDevice({96, 48}).X, printer.resolution());
    c.Font().SetName("Times New Roman");
    c.TextOut(10, 10, "Printed page");
    c.Rectangle(0, 0, 100, 50);
  }
  // A file over 500 bytes, checked after the canvas's scope has ended, shows the drawing reached
  // the PDF.
  EXPECT_GT(QFileInfo(QString::fromStdString(dir.Path() + "/page.pdf")).size(), 500);
}

// One printer, two jobs, each drawing black text and then blanking a band
// in white: the second job draws what the first one drew.
TEST(Canvas, EveryJobOnAPrinterStartsFromTheDefaults) {
  TestTempDir dir("fvjobs");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  std::vector<std::vector<std::string>> jobs;
  for (const char* name : {"first.pdf", "second.pdf"}) {
    const QString file = QString::fromStdString(dir.Path() + "/" + name);
    printer.setOutputFileName(file);
    {
      TCanvas c(&printer);
      c.Font().SetName("Times New Roman");
      c.Font().SetColor(clBlack);
      c.Brush().SetStyle(TBrushStyle::bsClear);
      c.TextOut(10, 10, "Heading");
      c.Brush().SetColor(clWhite);
      c.Pen().SetColor(clWhite);
      c.Rectangle(0, 100, 200, 150);
    }
    jobs.push_back(PdfTextStreams(file));
  }
  // Each job must give exactly one text stream. The second job's first fill colour must be the
  // black operand "0 0 0", not the white left at the end of the first job, and its whole stream
  // must equal the first job's.
  ASSERT_EQ(jobs[0].size(), 1u);
  ASSERT_EQ(jobs[1].size(), 1u);
  std::vector<std::string> fills = PdfFillColours(jobs[1][0]);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0], "0 0 0");
  EXPECT_EQ(jobs[1][0], jobs[0][0]);
}

TEST(Canvas, OverAnOutsidePainterKeepsItsTransformAndState) {
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  // The painter's own translation of (3,4) applies under the canvas. FillRect(0,0,1,1) lands on
  // image pixel (3,4), and after SetWindowOrg(1,1), Rect(1,1,2,2) lands on the same pixel.
  p.translate(3, 4);
  {
    TCanvas c(&p);
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 1, 1));
    c.SetWindowOrg(1, 1);
    c.FillRect(Rect(1, 1, 2, 2));
  }
  EXPECT_EQ(p.worldTransform().dx(), 3) << "the painter's state is given back";
  // The painter is ended before pixels are read from its image.
  p.end();
  EXPECT_EQ(FromQRgb(img.pixel(3, 4)), clRed);
  EXPECT_EQ(FromQRgb(img.pixel(0, 0)), clWhite);
}

TEST(Canvas, PolygonsEllipsesAndBoldText) {
  TBitmap b = Filled(20, 20, clWhite);
  TCanvas& c = b.Canvas();
  c.Pen().SetStyle(TPenStyle::psClear);
  c.Brush().SetColor(clRed);
  // With a clear pen only the fill draws. (17,17) lies beyond the triangle's long edge, and the
  // region built from the same points agrees with the drawing.
  c.Polygon({{0, 0}, {19, 0}, {0, 19}});
  EXPECT_EQ(b.Pixel(3, 3), clRed);
  EXPECT_EQ(b.Pixel(17, 17), clWhite);
  EXPECT_TRUE(TRegion::FromPolygon({{0, 0}, {19, 0}, {0, 19}}).Contains({3, 3}));
  EXPECT_FALSE(TRegion::FromPolygon({{0, 0}, {19, 0}, {0, 19}}).Contains({17, 17}));
  c.Brush().SetColor(clBlue);
  c.Ellipse(10, 10, 20, 20);
  EXPECT_EQ(b.Pixel(15, 15), clBlue);
  EXPECT_EQ(b.Pixel(10, 10), clWhite) << "the ellipse leaves its box's corners";

  TFont plain, bold;
  plain.SetName("Arial");
  bold.SetName("Arial");
  bold.SetStyle(fsBold);
  EXPECT_GT(bold.TextWidth("Heading"), plain.TextWidth("Heading"));
  // The first SetSize(10) counts as a change, and setting the same size again does not. Assign
  // counts once, giving 2.
  int changes = 0;
  plain.OnChange = [&] { ++changes; };
  plain.SetSize(10);
  plain.SetSize(10);
  plain.Assign(bold);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(plain.Style(), unsigned(fsBold));
}

// Glyphs are drawn hinted while every width stays the unhinted design
// width: layout does not move when the drawing changes.
TEST_F(TextTest, HintedDrawingWithPinnedWidths) {
  TFont serif;
  serif.SetName("Times New Roman");
  serif.SetSize(12);
  // The drawing font is hinted and the measuring font is not, at the same pixel size. The widths
  // below are fixed numbers from the unhinted measure.
  EXPECT_EQ(serif.ToDrawFont().hintingPreference(), QFont::PreferFullHinting);
  EXPECT_EQ(serif.ToQFont().hintingPreference(), QFont::PreferNoHinting);
  EXPECT_EQ(serif.ToDrawFont().pixelSize(), serif.ToQFont().pixelSize());
  struct Case { const char* text; int width; } cases[] = {
      {"The Small Garden", 118}, {"mmmmmmmmmm", 125}, {"iiiiiiiiii", 45}};
  for (const Case& c : cases) EXPECT_EQ(serif.TextWidth(c.text), c.width) << c.text;
  // A line drawn in two pieces from the fractional X where the second
  // starts puts every glyph where the whole line puts it.
  auto draw = [&](bool split) {
    TBitmap b(200, 30);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 200, 30));
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Font() = serif;
    c.SetTextAlign(taBaseline);
    if (!split) {
      c.TextOutAt(3.0, 20, "mim mim mim");
    } else {
      QFontMetricsF fm(serif.ToQFont());
      c.TextOutAt(3.0, 20, "mim ");
      c.TextOutAt(3.0 + fm.horizontalAdvance("mim "), 20, "mim mim");
    }
    c.EndPaint();
    return b.Image();
  };
  EXPECT_EQ(draw(false), draw(true));
}
