// The captions of the tool button and the link label look the same on
// surfaces of every depth a screen gives its windows: 16 bits (5-6-5, on
// which Qt draws one-bit glyphs wrongly), 15, 24 and 32 bits, and 8 bits.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/gui/controls/flat_button.h"
#include "platform/gui/controls/url_label.h"

namespace {

// The pixels of W drawn on a surface of format F that are dark (text, the
// glyph's outline), as a mask.
std::vector<bool> Ink(QWidget& w, QImage::Format format) {
  QImage surface(w.size(), format);
  surface.fill(QColor(192, 192, 192));
  w.render(&surface);
  const QImage rgb = surface.convertToFormat(QImage::Format_RGB32);
  std::vector<bool> ink;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) ink.push_back(qGray(rgb.pixel(x, y)) < 100);
  return ink;
}

void ExpectSameOnEveryDepth(QWidget& w) {
  const std::vector<bool> reference = Ink(w, QImage::Format_RGB32);
  ASSERT_GT(std::count(reference.begin(), reference.end(), true), 20);
  const struct {
    QImage::Format format;
    const char* name;
  } surfaces[] = {{QImage::Format_RGB16, "16 bits"},
                  {QImage::Format_RGB555, "15 bits"},
                  {QImage::Format_RGB888, "24 bits"},
                  {QImage::Format_ARGB32_Premultiplied, "32 bits"},
                  {QImage::Format_Grayscale8, "8 bits"}};
  for (const auto& s : surfaces) {
    SCOPED_TRACE(s.name);
    const std::vector<bool> ink = Ink(w, s.format);
    int differing = 0;
    for (size_t i = 0; i < ink.size(); ++i) differing += ink[i] != reference[i];
    EXPECT_EQ(differing, 0);
  }
}

TEST(CaptionDepth, ToolButtonCaptionsAreTheSameOnEveryDepth) {
  QWidget toolbar;  // a button draws itself only when shown
  auto& button = *new TFlatButton(&toolbar);
  button.resize(45, 42);
  button.Font().SetName("MS Sans Serif");
  button.Font().SetHeight(-9);
  button.Font().SetHinted(true);
  button.SetWordWrap(true);
  TBitmap glyph(16, 16);
  glyph.Canvas().Brush().SetColor(clBlack);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.SetPixel(0, 0, clFuchsia);  // the transparent colour
  button.SetBitmap(glyph);
  toolbar.show();
  for (const char* caption : {"Home", "Chercher tout"}) {
    SCOPED_TRACE(caption);
    button.SetCaption(caption);
    ExpectSameOnEveryDepth(button);
  }
}

TEST(CaptionDepth, LinkLabelsAreTheSameOnEveryDepth) {
  QWidget box;
  auto& label = *new TUrlLabel(&box);
  box.show();
  label.SetCaption("readers@folivane.example.org");
  label.Font().SetName("MS Sans Serif");
  label.Font().SetSize(8);
  ExpectSameOnEveryDepth(label);
}

// A link label is underlined where it stands in its box (the about box's
// labels lie inside it), on a 16-bit surface as on a 32-bit one.
TEST(CaptionDepth, LinkLabelIsUnderlinedWhereverItStands) {
  for (const QPoint at : {QPoint(0, 0), QPoint(16, 88), QPoint(3, 150)}) {
    SCOPED_TRACE(at.y());
    QWidget box;
    box.resize(286, 212);
    auto& label = *new TUrlLabel(&box);
    label.SetCaption("readers@folivane.example.org");
    label.move(at);
    box.show();
    ExpectSameOnEveryDepth(box);
    // The underline: one row of the label's ink as wide as its text.
    const std::vector<bool> ink = Ink(box, QImage::Format_RGB32);
    int widest = 0;
    for (int y = label.y(); y < label.y() + label.height(); ++y) {
      int row = 0;
      for (int x = label.x(); x < label.x() + label.width(); ++x) row += ink[size_t(y * box.width() + x)];
      widest = std::max(widest, row);
    }
    EXPECT_GE(widest, label.width() - 2);
  }
}

}  // namespace
