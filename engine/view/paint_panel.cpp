/*
 * Implements the viewer's three child widgets. The paint panel draws each paint's clip rectangle
 * into an off-screen bitmap through the viewer's DrawBackground and HTMLPaint, copies it onto the
 * widget and then posts a border-redraw message. Its mouse and wheel handlers turn Qt events into
 * calls to the viewer, each run inside GuardAction. The border box draws the frame in a colour
 * chosen from the viewer's border style and focus. The scroll bar keeps its own position, page and
 * range, maps them onto QScrollBar's range, and passes user actions to the viewer's VScrollTo
 * before moving the thumb back into line.
 */
#include "engine/view/paint_panel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "engine/view/action_guard.h"
#include "engine/view/doc_viewer.h"
#include "engine/view/mouse_input.h"
#include "platform/gui/canvas.h"
#include "platform/gui/graphics_errors.h"


// ------------------------------------------------------------ paint panel

TPaintPanel::TPaintPanel(TDocViewer* viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
  setObjectName("PaintPanel");
  // Mouse tracking delivers moves with no button held, so HTMLMouseMove sees hovering as well as
  // drags.
  setMouseTracking(true);
  // Qt does not clear the area before painting; paintEvent covers its whole clip rectangle itself,
  // with the image or a fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

QImage TPaintPanel::PaintOffscreen(const TRect& clip) {
  TBitmap offscreen;
  offscreen.SetSize(clip.Width(), clip.Height());
  // A zero-size clip or a failed bitmap throws here, before the paint count grows; paintEvent
  // catches it and falls back to a flat fill.
  if (offscreen.Empty() || offscreen.Image().isNull()) throw EOutOfResources("Out of Resources");
  ++paint_count_;
  {
    TCanvas& canvas = offscreen.Canvas();
    // With the window origin at the clip's top-left, the viewer draws in panel coordinates: panel
    // point (clip.Left, clip.Top) lands on bitmap pixel (0, 0).
    canvas.SetWindowOrg(clip.Left, clip.Top);
    viewer_->DrawBackground(canvas, clip);
    viewer_->HTMLPaint(canvas, clip);
  }
  return offscreen.Image();
}

void TPaintPanel::InvalidateRect(const TRect& rect, bool erase) {
  if (erase) ErasePending = true;
  update(rect.ToQRect());
}

void TPaintPanel::paintEvent(QPaintEvent* e) {
  // Nothing is drawn while the viewer reports a layout in progress, and ErasePending is left as it
  // is for a later paint.
  if (viewer_->LayoutInProgress()) return;
  // Every paint draws the background of its whole clip rectangle, so a
  // pending erase is done by it.
  ErasePending = false;
  TRect clip = TRect::FromQRect(e->rect());
  if (clip.IsEmpty()) return;
  QPainter painter(this);
  try {
    painter.drawImage(QPoint(clip.Left, clip.Top), PaintOffscreen(clip));
  } catch (const Exception&) {
    // No exception may cross the event loop: without an off-screen bitmap
    // the panel shows its colour until the next paint.
    painter.fillRect(e->rect(), ToQColor(viewer_->PanelColor()));
  }
  // Posted after every paint, the fallback fill included, so the border is drawn again after the
  // panel.
  PostPrivateMessage(viewer_, TDocViewer::WM_BORDERREDRAW);
}

void TPaintPanel::mousePressEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!ButtonOf(e, button)) return;
  QPoint p = e->position().toPoint();
  GuardAction(&viewer_->Host(), viewer_, [&] { viewer_->HTMLMouseDown(button, ShiftOf(e), p.x(), p.y()); });
}

void TPaintPanel::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  GuardAction(&viewer_->Host(), viewer_, [&] { viewer_->HTMLMouseMove(ShiftOf(e), p.x(), p.y()); });
}

void TPaintPanel::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton button;
  if (!ButtonOf(e, button)) return;
  QPoint p = e->position().toPoint();
  GuardAction(&viewer_->Host(), viewer_, [&] { viewer_->HTMLMouseUp(button, ShiftOf(e), p.x(), p.y()); });
}

void TPaintPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  // Only a left double click becomes HTMLDoubleClick; the second click of any other button is
  // handled as an ordinary press.
  if (e->button() != Qt::LeftButton) {
    mousePressEvent(e);
    return;
  }
  QPoint p = e->position().toPoint();
  GuardAction(&viewer_->Host(), viewer_, [&] { viewer_->HTMLDoubleClick(p.x(), p.y()); });
}

void TPaintPanel::wheelEvent(QWheelEvent* e) {
  e->accept();  // the page's wheel goes no further, also at an end
  GuardAction(&viewer_->Host(), viewer_, [&] { viewer_->HTMLWheel(e->angleDelta(), e->modifiers()); });
}

// ------------------------------------------------------------- border box

TBorderBox::TBorderBox(TDocViewer* viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
  setObjectName("BorderBox");
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBorderBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TCanvas canvas(&painter);
  TColor pen;
  THTMLBorderStyle style = viewer_->BorderStyle();
  // The button text colour is used for a single border, or a focused one while the viewer has
  // focus; otherwise the panel colour with clPaletteFlag set.
  if ((viewer_->hasFocus() && style == THTMLBorderStyle::htFocused) ||
      style == THTMLBorderStyle::htSingle)
    pen = clBtnText;
  else
    pen = viewer_->PanelColor() | clPaletteFlag;
  canvas.Pen().SetColor(pen);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Rectangle(0, 0, width(), height());
}

// ------------------------------------------------------------- scroll bar

T32ScrollBar::T32ScrollBar(TDocViewer* viewer, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), viewer_(viewer) {
  setObjectName("VScrollBar");
  setFocusPolicy(Qt::NoFocus);
  setSingleStep(SmallChange);
  QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { Action(a); });
}

void T32ScrollBar::SetParams(int position, int page, int min, int max) {
  if (position == position_ && page == page_ && min == min_ && max == max_) return;
  position_ = position;
  page_ = page;
  min_ = min;
  max_ = max;
  // While the values are applied, Action returns at once if it is entered.
  applying_ = true;
  // The last position the thumb reaches is Max - Page + 1, as with the
  // range and page of a system scroll bar.
  int top = std::max(min, max - std::max(page, 1) + 1);
  setRange(min, top);
  setPageStep(std::max(1, page));
  setValue(std::min(std::max(position, min), top));
  applying_ = false;
}

void T32ScrollBar::Action(int action) {
  if (applying_) return;
  // The bar never takes focus itself, so any bar action hands keyboard focus to the viewer.
  viewer_->setFocus(Qt::OtherFocusReason);
  int pos = position_;
  switch (action) {
    case QAbstractSlider::SliderMove: pos = sliderPosition(); break;
    case QAbstractSlider::SliderSingleStepSub: pos -= SmallChange; break;
    case QAbstractSlider::SliderSingleStepAdd: pos += SmallChange; break;
    case QAbstractSlider::SliderPageStepSub: pos -= LargeChange; break;
    case QAbstractSlider::SliderPageStepAdd: pos += LargeChange; break;
    case QAbstractSlider::SliderToMinimum: pos = 0; break;
    // The full document height is asked for, and VScrollTo brings it back within range.
    case QAbstractSlider::SliderToMaximum: pos = viewer_->DocumentHeight(); break;
    default: break;
  }
  viewer_->VScrollTo(pos);
  // The viewer clamped it; the thumb follows.
  setSliderPosition(position_);
}
