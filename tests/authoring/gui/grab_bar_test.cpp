// The splitter bar: dragging moves its two neighbours, limits, property
// rules, parent resizing and its painted frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "authoring/gui/grab_bar.h"
#include "platform/gui/canvas.h"

namespace {

// Lays out a 200×100 parent split by a vertical bar: `a` covers x 0–79, the bar 6 wide sits at
// 80–85, and `b` fills 86–199; `moves` counts each OnMove call.
class GrabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.resize(200, 100);
    a = new QWidget(&parent);
    a->setObjectName("Outline1");
    a->setGeometry(0, 0, 80, 100);
    b = new QWidget(&parent);
    b->setObjectName("Viewer1");
    b->setGeometry(86, 0, 114, 100);
    bar = new TGrabBar(&parent);
    bar->setObjectName("GrabBar1");
    bar->SetStyle(TGrabBarStyle::gbVertical);
    bar->SetThickness(6);
    bar->move(80, 0);
    bar->SetWindowA(a);
    bar->SetWindowB(b);
    bar->OnMove = [this] { ++moves; };
    parent.show();
  }
  // Sends a mouse event to the bar at a point given in the parent's coordinates.
  void Mouse(QEvent::Type type, int px, Qt::MouseButtons held) {
    // The y of 50 is mid-height of the 100-high parent, so every event lands inside the bar; for
    // example a parent x of 83 maps to local x 3.
    QPointF local = bar->mapFromParent(QPoint(px, 50));
    // Press and release name the left button as the one that changed; a move names no button and
    // reports the left one only through `held`.
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, bar->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  }
  void Drag(int from, int to, bool check_midway = false) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    // Taken after the last move but before the release, so a test can tell whether the neighbours
    // moved during the drag or only on release. It stays -1 when not asked for.
    if (check_midway) midway_a_width = a->width();
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  QWidget parent;
  QWidget* a = nullptr;
  QWidget* b = nullptr;
  TGrabBar* bar = nullptr;
  int moves = 0;
  int midway_a_width = -1;
};

}  // namespace

TEST_F(GrabBarTest, PlacedAcrossTheParentBetweenItsWindows) {
  EXPECT_EQ(bar->geometry(), QRect(80, 0, 6, 100));
  EXPECT_EQ(a->geometry(), QRect(0, 0, 80, 100));
  EXPECT_EQ(b->geometry(), QRect(86, 0, 114, 100));
}

TEST_F(GrabBarTest, DragMovesTheBarOnReleaseAndBothNeighbours) {
  // The grip point keeps its 3-pixel offset in the bar: a release at 123 puts the bar at 120, so
  // `a` is 120 wide, `b` starts at 126 and is 200 − 126 = 74 wide.
  Drag(83, 123, true);
  EXPECT_EQ(midway_a_width, 80) << "without DragUpdate only the tracking rectangle follows";
  EXPECT_EQ(bar->x(), 120);
  EXPECT_EQ(a->geometry(), QRect(0, 0, 120, 100));
  EXPECT_EQ(b->geometry(), QRect(126, 0, 74, 100));
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(bar->TrackingRect().IsEmpty());
  EXPECT_FALSE(bar->Dragging());
}

TEST_F(GrabBarTest, DragUpdateMovesWhileDragging) {
  bar->SetDragUpdate(true);
  Drag(83, 43, true);
  EXPECT_EQ(midway_a_width, 40);
  EXPECT_EQ(bar->x(), 40);
  EXPECT_EQ(b->geometry(), QRect(46, 0, 154, 100));
}

TEST_F(GrabBarTest, DragStaysWithinTheTwoWindows) {
  // A release at 500 is clamped so the bar's right edge meets `b`'s right edge at 200, which puts
  // the bar at 194; the second drag is clamped at x 0.
  Drag(83, 500);
  EXPECT_EQ(bar->x() + 6, 200) << "stops at the right edge of WindowB";
  Drag(bar->x() + 3, -50);
  EXPECT_EQ(bar->x(), 0);
  EXPECT_EQ(a->width(), 0);
}

TEST_F(GrabBarTest, DragEndingWhereItStartedRaisesOnMove) {
  Mouse(QEvent::MouseButtonPress, 83, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, 83, Qt::NoButton);
  EXPECT_EQ(bar->x(), 80);
  EXPECT_EQ(moves, 1);
}

TEST_F(GrabBarTest, PropertyRules) {
  bar->SetThickness(-1);
  EXPECT_EQ(bar->Thickness(), 6);
  bar->SetThickness(6);
  EXPECT_EQ(bar->Thickness(), 6);
  // The two rejected assignments below leave both windows as they were: `a` cannot also be
  // WindowB, and the bar cannot be its own neighbour.
  bar->SetWindowB(a);
  EXPECT_EQ(bar->WindowB(), b) << "the same window on both sides is ignored";
  bar->SetWindowA(bar);
  EXPECT_EQ(bar->WindowA(), a);
  // `b` follows the thicker bar: 80 + 10 = 90.
  bar->SetThickness(10);
  EXPECT_EQ(b->x(), 90);

  delete a;
  EXPECT_EQ(bar->WindowA(), nullptr);
  // With WindowA gone, a grip 5 into the 10-wide bar released at 125 gives x 120, and `b` starts
  // at 130.
  Drag(85, 125);
  EXPECT_EQ(bar->x(), 120);
  EXPECT_EQ(b->x(), 130);

  TGrabBar fresh;
  EXPECT_EQ(fresh.Style(), TGrabBarStyle::gbHorizontal);
  EXPECT_EQ(fresh.Thickness(), 4);
  EXPECT_EQ(fresh.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(fresh.cursor().shape(), Qt::SplitVCursor);
  // The cursor follows the style: the default horizontal bar gets SplitVCursor and the fixture's
  // vertical bar gets SplitHCursor.
  EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(GrabBarTest, ParentResizeReplacesUnlessMinimised) {
  parent.resize(300, 150);
  EXPECT_EQ(bar->height(), 150);
  parent.setWindowState(Qt::WindowMinimized);
  parent.resize(300, 120);
  EXPECT_EQ(bar->height(), 150) << "a minimised parent re-places nothing";
  parent.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(bar->height(), 120) << "restoring it does";
}

TEST_F(GrabBarTest, PaintsFrameAndBevel) {
  QImage img = parent.grab().toImage();
  // Across the bar at y 50: columns 80 and 85 are the black frame, 81 is the white bevel, 84 the
  // grey bevel, and 82 shows the face colour.
  EXPECT_EQ(img.pixel(80, 50), 0xFF000000u) << "window-frame border";
  EXPECT_EQ(img.pixel(85, 50), 0xFF000000u);
  EXPECT_EQ(img.pixel(81, 50), 0xFFFFFFFFu) << "white left bevel";
  EXPECT_EQ(img.pixel(84, 50), 0xFF808080u) << "grey right bevel";
  EXPECT_EQ(img.pixel(82, 50), ToQColor(clBtnFace).rgb());
  bar->SetBorderStyle(TBorderStyle::bsNone);
  bar->SetCtl3D(false);
  img = parent.grab().toImage();
  EXPECT_EQ(img.pixel(80, 50), ToQColor(clBtnFace).rgb());
}

TEST_F(GrabBarTest, TrackingRectangleFollowsAndGoesWithTheBar) {
  Mouse(QEvent::MouseButtonPress, 83, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 143, Qt::LeftButton);
  auto* tracker = parent.findChild<QWidget*>("GrabBarTracking");
  ASSERT_NE(tracker, nullptr);
  EXPECT_TRUE(tracker->isVisible());
  // The tracker keeps the 3-pixel grip offset: 143 − 3 = 140, with the bar's full height and
  // thickness.
  EXPECT_EQ(tracker->geometry(), QRect(140, 0, 6, 100));
  EXPECT_EQ(bar->TrackingRect(), Bounds(140, 0, 6, 100));
  // The inverted rectangle shows over the parent's pixels.
  QImage img = parent.grab().toImage();
  EXPECT_NE(img.pixel(142, 50), parent.grab().toImage().pixel(160, 50));
  // Deleting the bar mid-drag must also remove its tracking child from the parent.
  delete bar;
  EXPECT_EQ(parent.findChild<QWidget*>("GrabBarTracking"), nullptr);
}
