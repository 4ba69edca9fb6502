/*
 * TAnimated is a widget that shows one frame of a strip bitmap at a time, each frame as wide as
 * the widget and taken from left to right. While playing, a timer steps the frame forward, or
 * backward when reversed, and stops at the strip's end unless it loops. Painting goes through a
 * TCanvas over the widget's own painter.
 */
#include "platform/gui/controls/animated.h"

#include <QPainter>

#include "platform/gui/canvas.h"

TAnimated::TAnimated(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(30, 30);
}

TAnimated::~TAnimated() = default;

void TAnimated::SetBitMap(const TBitmap& strip) {
  bitmap_ = strip;
  // The widget's height follows the strip's height, or 30 while there is no strip.
  resize(width(), bitmap_.Height() == 0 ? 30 : bitmap_.Height());
  update();
}

void TAnimated::SetFrameCount(int n) {
  frame_count_ = n < 1 ? 1 : n;
  // A shrunk count wraps the current frame, e.g. frame 5 with 4 frames becomes 1.
  if (frame_ >= frame_count_) SetFrame(frame_);
  update();
}

void TAnimated::SetFrame(int frame) {
  // -1 wraps to the last frame and frame_count_ to 0; OnChangeFrame fires only on a real change.
  int next = frame < 0 ? frame_count_ - 1 : frame % frame_count_;
  if (next == frame_) return;
  frame_ = next;
  if (OnChangeFrame) OnChangeFrame();
  update();
}

void TAnimated::MakeTimer() {
  timer_ = std::make_unique<TTimer>();
  timer_->SetInterval(interval_);
  timer_->SetOnTimer([this] { Tick(); });
}

void TAnimated::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  // The timer is rebuilt so the new interval takes effect; an interval of zero or less leaves
  // none.
  timer_.reset();
  if (play_ && interval_ > 0) MakeTimer();
}

void TAnimated::SetPlay(bool on) {
  if (on == play_) return;
  play_ = on;
  if (on && interval_ > 0)
    MakeTimer();
  else if (!on)
    timer_.reset();
}

void TAnimated::SetTransparentColor(TColor c) {
  transparent_color_ = c;
  update();
}

void TAnimated::SetColor(TColor c) {
  color_ = c;
  update();
}

void TAnimated::Tick() {
  if (!reverse_) {
    SetFrame(frame_ + 1);
    if (frame_ == frame_count_ - 1 && !loop_) SetPlay(false);
  } else {
    SetFrame(frame_ - 1);
    if (frame_ == 0 && !loop_) SetPlay(false);
  }
}

void TAnimated::PaintTo(TCanvas& c) {
  int w = width(), h = height();
  if (bitmap_.Height() == 0) {
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, w, h));
    return;
  }
  // Frame n starts at x = w*n, e.g. width 30 and frame 2 start at 60.
  TRect src = Bounds(w * frame_, 0, w, h);
  c.SetCopyMode(TCopyMode::cmSrcCopy);
  // A negative transparent colour means the strip is copied as it is.
  if (transparent_color_ >= 0) {
    // The strip on the control's colour, its transparent colour left out.
    TBitmap under(bitmap_.Width(), bitmap_.Height());
    under.Canvas().Brush().SetColor(color_);
    under.Canvas().FillRect(Rect(0, 0, under.Width(), under.Height()));
    under.Canvas().DrawTransparent(0, 0, bitmap_, transparent_color_);
    c.CopyRect(Rect(0, 0, w, h), under, src);
  } else {
    // Outside the strip the control shows its colour.
    c.Brush().SetColor(color_);
    c.FillRect(Rect(0, 0, w, h));
    c.CopyRect(Rect(0, 0, w, h), bitmap_, src);
  }
}

void TAnimated::paintEvent(QPaintEvent*) {
  // The canvas borrows this painter and leaves it to end here.
  QPainter p(this);
  TCanvas c(&p);
  PaintTo(c);
}
