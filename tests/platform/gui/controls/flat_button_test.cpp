// The tool button: bevel edges and glyphs in its states, radio groups, the
// drop-down menu, clicks and the icon-only hint.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "platform/gui/canvas.h"
#include "platform/gui/controls/flat_button.h"

namespace {

// The colours a panel grab gives as opaque QRgb values: the button face the panel is filled with,
// the bevel's light and dark edges, and the pure blue of the test glyph.
const QRgb kFace = 0xFFC0C0C0, kHighlight = 0xFFFFFFFF, kShadow = 0xFF808080, kBlue = 0xFF0000FF;

class FlatButtonTest : public ::testing::Test {
 protected:
  // Pixels the button leaves undrawn show the panel's clBtnFace, so they compare equal to kFace.
  // The button sits at (5, 5), which At() adds back. The glyph is solid blue except its fuchsia
  // top-left pixel, which the button takes as the transparent colour.
  void SetUp() override {
    panel.resize(60, 50);
    panel.setAutoFillBackground(true);
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, ToQColor(clBtnFace));
    panel.setPalette(p);
    button = new TFlatButton(&panel);
    button->setObjectName("homebutton");
    button->move(5, 5);
    TBitmap glyph(16, 16);
    glyph.Canvas().Brush().SetColor(clBlue);
    glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
    glyph.SetPixel(0, 0, clFuchsia);  // the transparent colour
    button->SetBitmap(glyph);
    button->OnClick = [this] { ++clicks; };
    panel.show();
  }
  // The button's pixel at (x, y), as the panel shows it.
  QRgb At(int x, int y) { return panel.grab().toImage().pixel(5 + x, 5 + y); }
  // Sends the enter event straight to the button, so it takes its mouse-over state without a real
  // pointer. The over, pressed, disabled and layout tests start from this state.
  void Enter() {
    QEnterEvent e(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(button, &e);
  }

  QWidget panel;
  TFlatButton* button = nullptr;
  int clicks = 0;
  // The glyph's place: centred in 50 x 40 without a caption.
  const int gx = 17, gy = 12;
};

}  // namespace

// These 50 x 40 defaults are what gx and gy assume.
TEST_F(FlatButtonTest, StartsWithTheDocumentedDefaults) {
  EXPECT_EQ(button->width(), 50);
  EXPECT_EQ(button->height(), 40);
  EXPECT_EQ(button->Options(), unsigned(boMonoDisplay | boPopupMark | boShowBevel));
  EXPECT_EQ(button->Caption(), "");
  EXPECT_EQ(button->UnselectedFontColor(), clWindowText);
  EXPECT_TRUE(button->ShowDownPattern());
}

// With the mouse away, all four edges show the face, so no bevel is drawn. gx and gy come from (50
// - 16) / 2 = 17 and (40 - 16) / 2 = 12, and gx + 8, gy + 8 is the glyph's middle.
TEST_F(FlatButtonTest, UpStateHasNoBevelAndTheGreyGlyph) {
  EXPECT_EQ(At(25, 0), kFace);
  EXPECT_EQ(At(0, 20), kFace);
  EXPECT_EQ(At(25, 39), kFace);
  EXPECT_EQ(At(gx, gy), kFace) << "top-left colour is transparent";
  EXPECT_EQ(At(gx + 8, gy + 8), kHighlight) << "blue (sum 255) is above the medium threshold 231";
}

// A raised bevel is one pixel wide: light on the top and left edges, dark at x = 49 and y = 39,
// and face again at (1, 1). The glyph's left column keeps its real blue.
TEST_F(FlatButtonTest, OverStateHasARaisedBevelAndTheRealGlyph) {
  Enter();
  EXPECT_TRUE(button->MouseInside());
  EXPECT_EQ(At(25, 0), kHighlight);
  EXPECT_EQ(At(0, 20), kHighlight);
  EXPECT_EQ(At(49, 20), kShadow);
  EXPECT_EQ(At(25, 39), kShadow);
  EXPECT_EQ(At(1, 1), kFace);
  EXPECT_EQ(At(gx, gy + 8), kBlue);
  EXPECT_EQ(At(gx, gy), kFace);
}

// While pressed, the bevel colours swap and the glyph shifts one pixel right. Column gx turns to
// face and column gx + 16, just past the resting glyph, turns blue. A release inside the button
// counts one click.
TEST_F(FlatButtonTest, PressedStateHasALoweredBevelAndTheGlyphMovedByOne) {
  Enter();
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(At(25, 0), kShadow);
  EXPECT_EQ(At(0, 20), kShadow);
  EXPECT_EQ(At(49, 20), kHighlight);
  EXPECT_EQ(At(25, 39), kHighlight);
  EXPECT_EQ(At(gx, gy + 8), kFace);
  EXPECT_EQ(At(gx + 1, gy + 8), kBlue);
  EXPECT_EQ(At(gx + 16, gy + 8), kBlue);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(At(25, 0), kHighlight) << "raised again under the mouse";
}

// bsLowered draws the hover bevel dark on top and light at the bottom.
TEST_F(FlatButtonTest, LoweredStyleSwapsTheBevelColours) {
  button->SetBevelStyle(TBevelStyle::bsLowered);
  Enter();
  EXPECT_EQ(At(25, 0), kShadow);
  EXPECT_EQ(At(25, 39), kHighlight);
}

// The disabled glyph draws every opaque pixel in shadow, then a light copy shifted one pixel right
// and down. That copy shows at gx + 16 and gy + 16, past the glyph's own 16 columns and rows.
// Clicks are ignored while disabled. A bitmap given with SetDisabledBitmap is drawn as it is
// instead of the emboss.
TEST_F(FlatButtonTest, DisabledGlyphIsEmbossed) {
  Enter();
  button->SetEnabled(false);
  EXPECT_EQ(At(25, 0), kFace) << "no bevel while disabled and up";
  EXPECT_EQ(At(gx, gy + 8), kShadow);
  EXPECT_EQ(At(gx + 8, gy + 8), kShadow);
  EXPECT_EQ(At(gx + 16, gy + 8), kHighlight) << "highlight one pixel right";
  EXPECT_EQ(At(gx + 8, gy + 16), kHighlight) << "and one pixel down";
  EXPECT_EQ(At(gx, gy), kFace);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 0);

  TBitmap own(16, 16);
  own.SetPixel(5, 5, clRed);
  button->SetDisabledBitmap(own);
  EXPECT_EQ(At(gx + 5, gy + 5), 0xFFFF0000u);
}

// The down pattern alternates light and face by the parity of x + y: (2, 2) gives 4, even, light;
// (3, 2) gives 5, face; (3, 3) gives 6, light.
TEST_F(FlatButtonTest, DownButtonShowsTheCheckerboardAndALoweredBevel) {
  button->SetGroupIndex(1);
  button->SetDown(true);
  EXPECT_EQ(At(2, 2), kHighlight);
  EXPECT_EQ(At(3, 2), kFace);
  EXPECT_EQ(At(3, 3), kHighlight);
  EXPECT_EQ(At(25, 0), kShadow);
  EXPECT_EQ(At(25, 39), kHighlight);
  button->SetShowDownPattern(false);
  EXPECT_EQ(At(2, 2), kFace);
}

// Buttons sharing group index 1 act as radio buttons: clicking one lowers it and raises the other.
// Clicking the lowered one again does nothing until AllowAllUp is set. Setting AllowAllUp on one
// button sets it on the whole group.
TEST_F(FlatButtonTest, RadioGroupKeepsOneButtonDown) {
  auto* second = new TFlatButton(&panel);
  second->show();
  second->SetGroupIndex(1);
  button->SetGroupIndex(1);
  button->SetDown(true);
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(second->Down());
  EXPECT_FALSE(button->Down());
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(second->Down()) << "stays down without AllowAllUp";
  second->SetAllowAllUp(true);
  EXPECT_TRUE(button->AllowAllUp()) << "copied to the group";
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(second->Down());

  // A button without a group index cannot stay down, and moving a down button to group 0 raises
  // it.
  auto* loner = new TFlatButton(&panel);
  loner->SetDown(true);
  EXPECT_FALSE(loner->Down()) << "Down needs a group";
  second->SetDown(true);
  second->SetGroupIndex(0);
  EXPECT_FALSE(second->Down());
}

// x = 80 lies past the button's 50-pixel width, so the release falls outside it and no click is
// raised.
TEST_F(FlatButtonTest, ReleaseOutsideRaisesNoClick) {
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(80, 10));
  EXPECT_EQ(clicks, 0);
}

// With a menu set, the press itself opens the menu at the button's bottom-left corner in screen
// coordinates. The release that follows raises no click.
TEST_F(FlatButtonTest, DropDownMenuOpensBelowAndRaisesNoClick) {
  QMenu menu;
  menu.addAction("One");
  button->SetDropDownMenu(&menu);
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
  menu.hide();
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 0);
  {
    // Destroying this menu at the end of the block must clear the button's pointer to it.
    QMenu gone;
    button->SetDropDownMenu(&gone);
  }
  EXPECT_EQ(button->DropDownMenu(), nullptr) << "cleared when the menu goes";
}

// Under boIconOnly the caption, without its accelerator mark, becomes the hint and follows later
// caption changes. Clearing the option empties the hint again.
TEST_F(FlatButtonTest, IconOnlyCaptionBecomesTheHint) {
  button->SetCaption("&Print");
  button->SetOptions(button->Options() | boIconOnly);
  EXPECT_EQ(button->Hint(), "Print");
  EXPECT_TRUE(button->ShowHint());
  button->SetCaption("Im&primir");
  EXPECT_EQ(button->Hint(), "Imprimir");
  button->SetOptions(button->Options() & ~boIconOnly);
  EXPECT_EQ(button->Hint(), "");
  EXPECT_FALSE(button->ShowHint());
  // A doubled "&&" stays as one literal "&" and a single "&" is dropped, so "Save && &Quit"
  // becomes "Save & Quit".
  EXPECT_EQ(TFlatButton::StripAccelerator("Save && &Quit"), "Save & Quit");
}

// The panel must be the active window for Alt+P to reach the button through its "&P" caption.
TEST_F(FlatButtonTest, AcceleratorClicks) {
  button->SetCaption("&Print");
  panel.activateWindow();
  QApplication::setActiveWindow(&panel);
  QTest::keyClick(&panel, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
}

// One enter and one leave each fire their callback once, and the leave clears MouseInside.
TEST_F(FlatButtonTest, EnterAndExitEvents) {
  int entered = 0, left = 0;
  button->OnEnter = [&] { ++entered; };
  button->OnExit = [&] { ++left; };
  Enter();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(button->MouseInside());
}

TEST(FlatButtonGrey, Thresholds) {
  const TColor white = clWhite, light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  // The grey mapping compares R + G + B against 553, 231 and 57, using strict "greater than". 19 *
  // 3 = 57 is not above 57, so that pixel turns black. The fuchsia pixel at (0, 0) must come
  // through unchanged.
  struct Case { TColor in; TColor out; } cases[] = {
      {RGB(200, 200, 200), white},  // 600 > 553
      {RGB(100, 100, 100), light},  // 300 > 231
      {RGB(30, 30, 30), dark},      // 90 > 57
      {RGB(19, 19, 19), clBlack},   // 57
  };
  for (const Case& c : cases) {
    TBitmap b(2, 1);
    b.SetPixel(0, 0, clFuchsia);
    b.SetPixel(1, 0, c.in);
    TBitmap g = TFlatButton::MakeGreyGlyph(b);
    EXPECT_EQ(g.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(g.Pixel(1, 0), c.out) << std::hex << c.in;
  }
}

namespace {
// Needs an exact QRgb match and stops at the first one found.
bool HasColour(const QImage& img, QRgb c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == c) return true;
  return false;
}
}  // namespace

// With the mouse away the caption is drawn in UnselectedFontColor, and with the mouse over in the
// font's own colour. While disabled it uses neither colour.
TEST_F(FlatButtonTest, CaptionColourFollowsTheMouse) {
  button->SetCaption("WWW");
  button->SetUnselectedFontColor(clRed);
  button->Font().SetColor(clGreen);
  QImage away = panel.grab().toImage();
  EXPECT_TRUE(HasColour(away, 0xFFFF0000));
  EXPECT_FALSE(HasColour(away, 0xFF008000));
  Enter();
  QImage over = panel.grab().toImage();
  EXPECT_TRUE(HasColour(over, 0xFF008000));
  EXPECT_FALSE(HasColour(over, 0xFFFF0000));
  button->SetEnabled(false);
  QImage disabled = panel.grab().toImage();
  EXPECT_FALSE(HasColour(disabled, 0xFF008000));
  EXPECT_FALSE(HasColour(disabled, 0xFFFF0000));
}

// The glyph and mark together span 16 + 2 + 8 = 26 pixels, centred from (50 - 26) / 2 = 12. That
// puts the mark at 12 + 16 + 2 = 30. The triangle narrows by one pixel on each side per row: x
// 30..36 at y = 18, then 31..35, 32..34, and 33 alone at y = 21.
TEST_F(FlatButtonTest, DropDownMarkIsATriangleRightOfTheGlyph) {
  QMenu menu;
  button->SetDropDownMenu(&menu);
  // Glyph and mark are 26 wide: the glyph starts at 12, the mark at 30.
  EXPECT_EQ(At(12 + 8, gy + 8), kHighlight) << "grey glyph moved left for the mark";
  const QRgb ink = 0xFF000000;
  EXPECT_EQ(At(30, 18), ink);
  EXPECT_EQ(At(36, 18), ink);
  EXPECT_EQ(At(37, 18), kFace);
  EXPECT_EQ(At(32, 20), ink);
  EXPECT_EQ(At(33, 21), ink);
  EXPECT_EQ(At(32, 21), kFace);
  EXPECT_EQ(At(34, 21), kFace);
  button->SetOptions(button->Options() & ~boPopupMark);
  EXPECT_EQ(At(33, 21), kFace);
}

TEST_F(FlatButtonTest, GlyphPlacementByLayoutAndAlignment) {
  // Measures "Ab" with the button's own font so the expected glyph positions follow the font in
  // use. Each case leaves a 2-pixel gap between glyph and caption.
  TBitmap measure(1, 1);
  measure.Canvas().Font() = button->Font();
  const int tw = measure.Canvas().TextWidth("Ab"), th = measure.Canvas().TextMetrics().Height;
  // A 3-pixel margin gives x = 3 for left justify and 50 - 3 - 16 = 31 for right justify. "&Ab" is
  // measured as "Ab" because the "&" is not drawn. A nonzero room replaces the caption's height th
  // in the vertical sums.
  struct Case {
    TFlatButtonLayout layout;
    TAlignment alignment;
    std::string caption;
    int x, y;  // expected glyph top-left
    int room = 0;  // kept for the caption
  } cases[] = {
      {TFlatButtonLayout::blBitmapTop, TAlignment::taLeftJustify, "", 3, 12},
      {TFlatButtonLayout::blBitmapTop, TAlignment::taRightJustify, "", 31, 12},
      {TFlatButtonLayout::blBitmapTop, TAlignment::taCenter, "Ab", 17, (40 - (16 + 2 + th)) / 2},
      {TFlatButtonLayout::blBitmapBottom, TAlignment::taCenter, "Ab", 17, (40 - (16 + 2 + th)) / 2 + th + 2},
      {TFlatButtonLayout::blBitmapLeft, TAlignment::taCenter, "&Ab", (50 - (16 + 2 + tw)) / 2, 12},
      {TFlatButtonLayout::blBitmapRight, TAlignment::taLeftJustify, "Ab", 3 + tw + 2, 12},
      // More room than the caption takes: the glyph stands where a caption
      // of that height puts it.
      {TFlatButtonLayout::blBitmapTop, TAlignment::taCenter, "Ab", 17, (40 - (16 + 2 + th + 6)) / 2, th + 6},
      {TFlatButtonLayout::blBitmapBottom, TAlignment::taCenter, "Ab", 17,
       (40 - (16 + 2 + th + 6)) / 2 + th + 6 + 2, th + 6},
  };
  // Mouse over, so the glyph is drawn in real blue; the grey glyph has no kBlue pixel to find.
  Enter();
  for (const Case& c : cases) {
    button->SetLayout(c.layout);
    button->SetAlignment(c.alignment);
    button->SetCaption(c.caption);
    button->SetCaptionRoom(c.room);
    QImage img = panel.grab().toImage().copy(5, 5, 50, 40);
    // 99 is larger than any coordinate in the 50 x 40 area, so the first blue pixel always
    // replaces it. The smallest x and y of blue pixels give the glyph's top-left.
    int min_x = 99, min_y = 99;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x)
        if (img.pixel(x, y) == kBlue) {
          min_x = std::min(min_x, x);
          min_y = std::min(min_y, y);
        }
    EXPECT_EQ(min_x, c.x) << static_cast<int>(c.layout) << " " << static_cast<int>(c.alignment);
    EXPECT_EQ(min_y, c.y) << static_cast<int>(c.layout) << " " << static_cast<int>(c.alignment);
  }
}

// A wrapped caption is drawn in the width it was measured with: its first
// line shows as much as the same word alone on a button of that width, not
// cut short with "..." by a narrower rectangle.
TEST_F(FlatButtonTest, AWrappedCaptionShowsTheLinesItWasMeasuredWith) {
  TBitmap measure(1, 1);
  measure.Canvas().Font() = button->Font();
  // A width of word + 4 lets "Chercher" fit on one line, so "tout" must wrap to a second line.
  const int word = measure.Canvas().TextWidth("Chercher");
  const int line = measure.Canvas().TextMetrics().Height;
  // Black caption pixels in rows from..to of the button.
  auto ink = [](TFlatButton& b, int from, int to) {
    QImage img = b.grab().toImage();
    int n = 0;
    for (int y = std::max(from, 0); y < std::min(to, img.height()); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == 0xFF000000) ++n;
    return n;
  };
  auto first_ink_row = [](TFlatButton& b) {
    QImage img = b.grab().toImage();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == 0xFF000000) return y;
    return -1;
  };
  TFlatButton alone(&panel);
  alone.resize(word + 4, 40);
  alone.SetCaption("Chercher");
  alone.show();
  button->resize(word + 4, 40);
  button->SetWordWrap(true);
  button->SetCaption("Chercher tout");
  const int top = first_ink_row(*button);
  ASSERT_GE(top, 0);
  // The first line's band starts 2 rows above its first ink. Its ink must match "Chercher" drawn
  // alone, so a narrower drawing rectangle that truncated the word would show up as a lower count.
  EXPECT_EQ(ink(*button, top - 2, top + line - 2), ink(alone, 0, 40));
  EXPECT_GT(ink(*button, top + line - 2, 40), 0) << "the second line";
}
