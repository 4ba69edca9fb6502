// The parts a TDocViewer is made of: the paint panel that shows the
// document (double-buffered: every paint draws the clip rectangle on an
// off-screen bitmap, then copies it in one piece), the border surface
// behind it, and the vertical scroll bar that keeps its own 32-bit
// position and range.
#pragma once

#include <QScrollBar>
#include <QWidget>

#include "engine/images/animated_image.h"
#include "platform/core/string_list.h"
#include "platform/gui/geometry.h"

class TDocViewer;
class TCanvas;

// The panel is also the document's window object (PPanel), the place where
// animated pictures are shown and which they ask to repaint.
class TPaintPanel : public QWidget, public TObject, public TRepaintTarget {
 public:
  TPaintPanel(TDocViewer* viewer, QWidget* parent);

  TDocViewer* Viewer() const { return viewer_; }
  // Set before a relayout caused by a resize: the next erase paints the
  // background first.
  bool ErasePending = false;

  // Paints Clip (panel coordinates) into an off-screen bitmap and returns
  // it; EOutOfResources "Out of Resources" when no bitmap can be had.
  QImage PaintOffscreen(const TRect& clip);
  // Repaints a rectangle of the panel at the next paint.
  void InvalidateRect(const TRect& rect, bool erase) override;
  // The number of paints that reached the off-screen stage (for tests and
  // the repaint counting of scrolls).
  int PaintCount() const { return paint_count_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  TDocViewer* viewer_;
  int paint_count_ = 0;
};

// The surface the 1-pixel border is drawn on; it fills the viewer and lies
// behind the paint panel and the bars.
class TBorderBox : public QWidget {
 public:
  TBorderBox(TDocViewer* viewer, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TDocViewer* viewer_;
};

// The vertical bar. Its position is the value remembered by SetParams,
// never a narrower one; user actions (arrows, page clicks, the thumb, top
// and bottom) are turned into a new position clamped to the document and
// handed to the viewer.
class T32ScrollBar : public QScrollBar {
 public:
  T32ScrollBar(TDocViewer* viewer, QWidget* parent);

  int SmallChange = 16;
  int LargeChange = 16;
  // Range Min..Max with a page of Page pixels; applied only when one of the
  // four values changed.
  void SetParams(int position, int page, int min, int max);
  void SetPosition(int position) { SetParams(position, page_, min_, max_); }
  int Position() const { return position_; }
  int Max() const { return max_; }
  int Page() const { return page_; }

 private:
  void Action(int action);
  TDocViewer* viewer_;
  int position_ = 0, page_ = 0, min_ = 0, max_ = 0;
  bool applying_ = false;
};
