// Windows lie within the screen's available area, their frames included:
// the rule on screens of every size, then windows and dialogs on the test
// platform's screen.
#include "platform/gui/window_place.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/gui/dialogs.h"

namespace {

TEST(WindowPlace, FitWithinKeepsTheWindowAndItsFrameInsideTheArea) {
  const QMargins frame(1, 20, 1, 5);
  struct Case {
    const char* what;
    QRect wanted, area, placed;
  } cases[] = {
      {"a small screen: cut to the area, moved to its corner", QRect(50, 119, 378, 240), QRect(0, 0, 320, 240),
       QRect(1, 20, 318, 215)},
      {"a large screen: as wanted", QRect(50, 119, 2460, 1271), QRect(0, 0, 2560, 1440),
       QRect(50, 119, 2460, 1271)},
      {"past the right and bottom edges: moved back", QRect(900, 700, 300, 200), QRect(0, 0, 1024, 768),
       QRect(723, 563, 300, 200)},
      {"above and left of the area: moved in", QRect(-40, -10, 300, 200), QRect(0, 0, 1024, 768),
       QRect(1, 20, 300, 200)},
      {"an area below a panel, on a second screen", QRect(1100, 10, 500, 400), QRect(1024, 30, 800, 570),
       QRect(1100, 50, 500, 400)},
      {"an area smaller than the frame: the corner on it", QRect(5, 5, 100, 100), QRect(0, 0, 1, 10),
       QRect(1, 20, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitWithin(c.wanted, frame, c.area), c.placed);
  }
}

// A window whose controls need more room than the screen has: as large as
// the screen, its smallest size lowered to that, so that the window
// manager cannot push it past the screen's edge.
TEST(WindowPlace, AWindowLargerThanTheScreenIsCutToIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  for (int i = 0; i < 4; ++i) {
    auto* wide = new QPushButton("wide", &window);
    wide->setMinimumWidth(area.width() / 3);
    row->addWidget(wide);
  }
  window.setGeometry(area.x() + 50, area.y() + 100, 300, 200);
  window.show();
  PlaceWithinScreen(&window, window.geometry());
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().width();
  EXPECT_EQ(window.frameGeometry().width(), area.width());
  EXPECT_LE(window.minimumWidth(), area.width());
  // One that fits stays as it was wanted.
  QWidget small;
  small.show();
  PlaceWithinScreen(&small, QRect(area.x() + 10, area.y() + 30, 200, 100));
  EXPECT_EQ(small.geometry(), QRect(area.x() + 10, area.y() + 30, 200, 100));
}

// A dialog is placed within the screen when it is shown, its controls at
// its size then.
TEST(WindowPlace, DialogsOpenWithinTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  owner.setGeometry(area);
  owner.show();
  QDialog dialog(&owner);
  auto* row = new QHBoxLayout(&dialog);
  auto* wide = new QPushButton("wide", &dialog);
  wide->setMinimumSize(area.width() * 2, area.height() * 2);
  row->addWidget(wide);
  PlaceDialog(&dialog);
  QRect shown;
  QTimer::singleShot(0, [&] {
    shown = dialog.frameGeometry();
    dialog.reject();
  });
  dialog.exec();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
}

}  // namespace
