/*
 * Lays a draggable bar across its parent and sizes two sibling windows against its edges. Geometry
 * flows one way: a move, a resize, a parent resize or a style change reaches PlaceBar, which
 * stretches the bar over the parent's full height or width and then calls PlaceWindows to fit
 * WindowA before the bar and WindowB after it. A left-button drag holds the pointer inside
 * DragLimits. It then either moves the bar at once (DragUpdate) or shows an inverted rectangle
 * over the parent and moves the bar only on release, after which OnMove runs. The bar watches its
 * parent through an event filter, hooked again whenever the parent changes.
 */
#include "authoring/gui/grab_bar.h"

#include <algorithm>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/canvas.h"
#include "platform/gui/screen.h"

namespace {

// Shows an inverted rectangle over the parent: drawn over whatever the
// parent painted, hidden to restore it.
class TrackingRectangle : public QWidget {
 public:
  explicit TrackingRectangle(QWidget* parent) : QWidget(parent) {
    // The rectangle takes no mouse input, so clicks fall through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("GrabBarTracking");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    TCanvas c(&p);
    c.InvertRect(Rect(0, 0, width(), height()));
  }
};

}  // namespace

TGrabBar::TGrabBar(QWidget* parent) : QWidget(parent) {
  SetControlCursor(this, crVSplit);
  // The bar starts horizontal, the default style, with a thickness of 4; PlaceBar then stretches
  // it across the parent.
  resize(width(), 4);
  HookParent();
  PlaceBar();
}

// Going away in the middle of a drag leaves no tracking rectangle behind.
TGrabBar::~TGrabBar() {
  // The tracker is a child of the parent, not of the bar, so it would outlive the bar without this
  // delete.
  delete tracker_;
  if (hooked_parent_) hooked_parent_->removeEventFilter(this);
}

void TGrabBar::SetBorderStyle(TBorderStyle s) {
  if (s == border_style_) return;
  border_style_ = s;
  update();
}

void TGrabBar::SetStyle(TGrabBarStyle s) {
  if (s == style_) return;
  style_ = s;
  // The old thickness carries across: going vertical makes the width the old height, going
  // horizontal makes the height the old width, and PlaceBar then sets the length along the parent.
  int w = width(), h = height();
  if (s == TGrabBarStyle::gbVertical) {
    SetControlCursor(this, crHSplit);
    resize(h, h);
  } else {
    SetControlCursor(this, crVSplit);
    resize(w, w);
  }
  PlaceBar();
}

void TGrabBar::SetThickness(int t) {
  if (t < 0 || t == Thickness()) return;
  if (style_ == TGrabBarStyle::gbVertical)
    resize(t, height());
  else
    resize(width(), t);
  // The bar's own size changed, so WindowB's near edge moves to the bar's new far edge.
  PlaceWindows();
}

void TGrabBar::SetWindowA(QWidget* w) {
  // A window may be only one side, and the bar may not be its own window; such a call is ignored,
  // so swapping A and B needs one side cleared first.
  if (w == window_a_ || w == window_b_ || w == this) return;
  window_a_ = w;
  PlaceWindows();
}

void TGrabBar::SetWindowB(QWidget* w) {
  if (w == window_a_ || w == window_b_ || w == this) return;
  window_b_ = w;
  PlaceWindows();
}

void TGrabBar::SetColor(TColor c) {
  color_ = c;
  update();
}

void TGrabBar::SetCtl3D(bool on) {
  ctl3d_ = on;
  update();
}

// ---- placing ---------------------------------------------------------------------

void TGrabBar::PlaceBar() {
  QWidget* p = parentWidget();
  // placing_ stops recursion, since setGeometry can raise move and resize events that call
  // PlaceBar again.
  if (!p || placing_) return;
  placing_ = true;
  if (style_ == TGrabBarStyle::gbVertical)
    setGeometry(x(), 0, width(), p->height());
  else
    setGeometry(0, y(), p->width(), height());
  placing_ = false;
  PlaceWindows();
}

void TGrabBar::PlaceWindows() {
  int t = Thickness();
  // WindowA keeps its left or top edge and stretches to the bar's near edge; WindowB keeps its far
  // edge while its near edge moves to just past the bar. Example, vertical, thickness 6, WindowB
  // at x 206 and 194 wide: with the bar moved to x 250, nx is 256 and the width becomes 194 + 206
  // - 256 = 144, so its right edge stays at 400. Sizes never go below zero.
  if (window_a_) {
    if (style_ == TGrabBarStyle::gbVertical)
      window_a_->resize(std::max(0, x() - window_a_->x()), window_a_->height());
    else
      window_a_->resize(window_a_->width(), std::max(0, y() - window_a_->y()));
  }
  if (window_b_) {
    QRect g = window_b_->geometry();
    if (style_ == TGrabBarStyle::gbVertical) {
      int nx = x() + t;
      window_b_->setGeometry(nx, g.y(), std::max(0, g.width() + g.x() - nx), g.height());
    } else {
      int ny = y() + t;
      window_b_->setGeometry(g.x(), ny, g.width(), std::max(0, g.height() + g.y() - ny));
    }
  }
}

void TGrabBar::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  PlaceBar();
}

void TGrabBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceBar();
}

void TGrabBar::HookParent() {
  if (hooked_parent_ == parentWidget()) return;
  if (hooked_parent_) hooked_parent_->removeEventFilter(this);
  hooked_parent_ = parentWidget();
  if (hooked_parent_) hooked_parent_->installEventFilter(this);
}

bool TGrabBar::event(QEvent* e) {
  bool result = QWidget::event(e);
  // A new parent ends any drag, because the tracker belonged to the old parent; the bar is then
  // hooked to and stretched across the new one.
  if (e->type() == QEvent::ParentChange) {
    delete tracker_;
    dragging_ = false;
    tracking_ = {};
    HookParent();
    PlaceBar();
  }
  return result;
}

bool TGrabBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == hooked_parent_) {
    QWidget* top = hooked_parent_->window();
    // Placing is skipped while the top-level window is minimised, and a state change re-places the
    // bar only when the parent is that top-level window itself.
    bool minimised = top && (top->windowState() & Qt::WindowMinimized);
    if (e->type() == QEvent::Resize && !minimised) PlaceBar();
    if (e->type() == QEvent::WindowStateChange && !minimised && hooked_parent_ == top) PlaceBar();
  }
  return QWidget::eventFilter(watched, e);
}

// ---- dragging ----------------------------------------------------------------------

TRect TGrabBar::DragLimits() const {
  QWidget* p = parentWidget();
  if (!p) return {};
  // The limits are the union of both windows, with the parent's rect used for a missing one,
  // narrowed by half the thickness on the drag axis. Example, vertical, thickness 6, union 0 to
  // 400: Left becomes 3 and Right 400 - 2 = 398.
  QRect parent_rect = p->rect();
  QRect a = window_a_ ? window_a_->geometry() : parent_rect;
  QRect b = window_b_ ? window_b_->geometry() : parent_rect;
  TRect u = UnionRect(TRect::FromQRect(a), TRect::FromQRect(b));
  int t = Thickness();
  if (style_ == TGrabBarStyle::gbVertical) {
    u.Left += t / 2;
    u.Right -= t / 2 - 1;
  } else {
    u.Top += t / 2;
    u.Bottom -= t / 2 - 1;
  }
  return u;
}

void TGrabBar::ShowTracking(const TRect& r) {
  QWidget* p = parentWidget();
  if (!p) return;
  // An empty rectangle hides the tracker; it is made on first use as a child of the parent and
  // raised so it covers the panes.
  if (r.IsEmpty()) {
    if (tracker_) tracker_->hide();
    return;
  }
  if (!tracker_) tracker_ = new TrackingRectangle(p);
  tracker_->setGeometry(r.ToQRect());
  tracker_->raise();
  tracker_->show();
}

void TGrabBar::SetBarPosition(const TRect& r) {
  if (style_ == TGrabBarStyle::gbVertical)
    move(r.Left, y());
  else
    move(x(), r.Top);
  PlaceWindows();
}

void TGrabBar::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton || !parentWidget()) return;
  dragging_ = true;
  tracking_ = TRect::FromQRect(geometry());
  // Tracking starts at the bar's own place; without live update the inverted rectangle shows at
  // once.
  if (!drag_update_) ShowTracking(tracking_);
}

void TGrabBar::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  QWidget* p = parentWidget();
  if (!dragging_ || !(e->buttons() & Qt::LeftButton) || !p) return;
  // The pointer is held inside the limits, as a clipped cursor would be.
  QPoint at = mapToParent(e->position().toPoint());
  TRect lim = DragLimits();
  // Right and Bottom are exclusive, hence the -1, and the max keeps the range valid when the
  // limits are too narrow. Continuing the example, x is held in 3 to 397, so the bar's left edge,
  // x - 3, runs from 0 to 394 and its right edge reaches at most 400.
  at.setX(std::clamp(at.x(), lim.Left, std::max(lim.Left, lim.Right - 1)));
  at.setY(std::clamp(at.y(), lim.Top, std::max(lim.Top, lim.Bottom - 1)));
  int t = Thickness();
  TRect next = style_ == TGrabBarStyle::gbVertical ? Bounds(at.x() - t / 2, 0, t, p->height())
                                                   : Bounds(0, at.y() - t / 2, p->width(), t);
  if (next == tracking_ || next.IsEmpty()) return;
  tracking_ = next;
  if (drag_update_)
    SetBarPosition(next);
  else
    ShowTracking(next);
}

void TGrabBar::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  if (!tracking_.IsEmpty()) {
    // The inverted rectangle is hidden before the bar moves. OnMove runs after every left-button
    // release that ended a drag, even one that moved nothing.
    if (!drag_update_) ShowTracking({});
    SetBarPosition(tracking_);
    update();
  }
  tracking_ = {};
  if (OnMove) OnMove();
}

// ---- painting -------------------------------------------------------------------------

void TGrabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TCanvas c(&p);
  int w = width(), h = height();
  c.Brush().SetColor(color_);
  int b = 0;
  // A single border is drawn in the window frame colour and insets the raised lines by one pixel
  // (b); with no border the outline takes the fill colour.
  if (border_style_ == TBorderStyle::bsSingle) {
    c.Pen().SetColor(clWindowFrame);
    b = 1;
  } else {
    c.Pen().SetColor(color_);
  }
  c.Rectangle(0, 0, w, h);
  // For the raised look, white goes along the left and top edges and the second colour along the
  // right and bottom.
  if (ctl3d_) {
    c.Pen().SetColor(clWhite);
    c.MoveTo(b, h - b - 1);
    c.LineTo(b, b);
    c.LineTo(w - b - 1, b);
    c.Pen().SetColor(0x808080);
    c.LineTo(w - b - 1, h - b - 1);
    c.LineTo(b, h - b - 1);
  }
}
