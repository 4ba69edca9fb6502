// The link label: what a click opens, the pressed colour, the hand cursor
// and the Copy item.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "platform/gui/canvas.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"
#include "platform/gui/controls/url_label.h"

namespace {

// Whether any pixel of the label shows the colour.
bool Shows(QWidget& w, TColor c) {
  // Converts the TColor through ToQColor and compares it exactly against every pixel of a fresh
  // grab.
  QImage img = w.grab().toImage();
  QRgb want = ToQColor(c).rgb();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == want) return true;
  return false;
}

}  // namespace

// OnClick fires on every click. The URL is opened if it has any non-blank character, otherwise the
// caption is. A URL of only spaces counts as none, nothing is opened when both are empty, and a
// kept URL goes out with its spaces. Each case starts from a cleared log of "open ..." entries.
TEST(UrlLabel, ClickOpensUrlOrCaption) {
  TRecordingSystemServices services;
  struct Case { std::string url, caption, opened; } cases[] = {
      {"http://a.example/", "Home page", "http://a.example/"},
      {"   ", "www.b.example", "www.b.example"},
      {"", "", ""},
      {" mailto:x@y ", "c", " mailto:x@y "},  // passed untrimmed
  };
  for (const Case& c : cases) {
    services.log.clear();
    TUrlLabel label;
    int clicks = 0;
    label.OnClick = [&] { ++clicks; };
    label.SetURL(c.url);
    label.SetCaption(c.caption);
    label.resize(100, 20);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1) << "caption '" << c.caption << "'";
    if (c.opened.empty())
      EXPECT_TRUE(services.log.empty());
    else
      EXPECT_EQ(services.log, std::vector<std::string>{"open " + c.opened});
  }
}

// Holding the left button switches the font colour from 0xFF0000 to 0x800080 and repaints, so only
// the new colour shows. Release restores it.
TEST(UrlLabel, ActiveColourWhileTheLeftButtonIsHeld) {
  TRecordingSystemServices services;
  TUrlLabel label;
  label.SetCaption("WWWWWW");
  label.resize(120, 24);
  EXPECT_EQ(label.Font().Color(), 0xFF0000);
  EXPECT_TRUE(label.Font().Style() & fsUnderline);
  EXPECT_TRUE(Shows(label, 0xFF0000));
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(label.Font().Color(), 0x800080);
  EXPECT_TRUE(Shows(label, 0x800080));
  EXPECT_FALSE(Shows(label, 0xFF0000));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(Shows(label, 0xFF0000));
  EXPECT_FALSE(Shows(label, 0x800080));

  // A right press changes neither the colour nor the log: the single entry comes from the earlier
  // left click.
  QTest::mousePress(&label, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(label.Font().Color(), 0xFF0000) << "right button leaves the colour";
  QTest::mouseRelease(&label, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(services.log.size() == 1) << "only the left click opened";
}

// The popup menu holds exactly one action. The clipboard is emptied first, so the caption found
// afterwards can only come from triggering Copy, with its non-ASCII byte unchanged.
TEST(UrlLabel, HandCursorAndCopyItem) {
  TUrlLabel label;
  label.SetCaption("http://c.example/\xe9");
  EXPECT_EQ(ControlCursor(&label), 5);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  ASSERT_EQ(label.PopupMenu()->actions().size(), 1);
  QAction* copy = label.PopupMenu()->actions()[0];
  EXPECT_EQ(copy->text(), "Copy");
  SetClipboardText("");
  copy->trigger();
  EXPECT_EQ(ClipboardText(), "http://c.example/\xe9");
}

// With AutoSize on, the size follows the text width and font height, including after a font
// change. Once it is off, a new caption keeps the old width.
TEST(UrlLabel, TakesItsTextsSize) {
  TUrlLabel label;
  label.SetCaption("www.example.invalid");
  EXPECT_EQ(label.width(), label.Font().TextWidth("www.example.invalid"));
  EXPECT_EQ(label.height(), label.Font().Metrics().Height);
  label.Font().SetSize(14);
  EXPECT_EQ(label.height(), label.Font().Metrics().Height);
  label.SetAutoSize(false);
  label.SetCaption("x");
  EXPECT_EQ(label.width(), label.Font().TextWidth("www.example.invalid"));
}
