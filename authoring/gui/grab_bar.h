// TGrabBar: a thin bar between two sibling windows that the user drags to
// share the space between them. WindowA lies before the bar (above or
// left), WindowB after it; the bar keeps itself across its parent and the
// two windows against its edges whenever it moves or the parent is resized.
#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "platform/gui/color.h"
#include "platform/gui/geometry.h"

enum class TGrabBarStyle { gbHorizontal, gbVertical };
enum class TBorderStyle { bsNone, bsSingle };

class TGrabBar : public QWidget {
  Q_OBJECT

 public:
  explicit TGrabBar(QWidget* parent = nullptr);
  ~TGrabBar() override;

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle s);
  bool DragUpdate() const { return drag_update_; }
  void SetDragUpdate(bool on) { drag_update_ = on; }
  TGrabBarStyle Style() const { return style_; }
  void SetStyle(TGrabBarStyle s);
  int Thickness() const { return style_ == TGrabBarStyle::gbVertical ? width() : height(); }
  void SetThickness(int t);
  QWidget* WindowA() const { return window_a_; }
  void SetWindowA(QWidget* w);
  QWidget* WindowB() const { return window_b_; }
  void SetWindowB(QWidget* w);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  void SetCtl3D(bool on);

  std::function<void()> OnMove;

  bool Dragging() const { return dragging_; }
  // The tracking rectangle in the parent's coordinates (empty when none).
  TRect TrackingRect() const { return tracking_; }
  // Where the pointer may go while dragging, in the parent's coordinates.
  TRect DragLimits() const;

  // Places the bar across its parent, then the windows against it.
  void PlaceBar();
  void PlaceWindows();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void HookParent();
  void ShowTracking(const TRect& r);
  void SetBarPosition(const TRect& r);

  TBorderStyle border_style_ = TBorderStyle::bsSingle;
  bool drag_update_ = false;
  TGrabBarStyle style_ = TGrabBarStyle::gbHorizontal;
  QPointer<QWidget> window_a_, window_b_;
  TColor color_ = clBtnFace;
  bool ctl3d_ = true;
  bool dragging_ = false;
  TRect tracking_;
  QPointer<QWidget> hooked_parent_;
  QPointer<QWidget> tracker_;  // the inverted rectangle shown while dragging
  bool placing_ = false;
};
