// TAnimated: plays an animation stored as one horizontal strip of equal
// frames in a bitmap (frame i is the columns Width * i .. Width * (i + 1) - 1),
// advanced by a timer that exists only while playing with a positive
// interval. Opaque.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "platform/gui/bitmap.h"
#include "platform/gui/timer.h"

class TCanvas;

class TAnimated : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimated(QWidget* parent = nullptr);
  ~TAnimated() override;

  const TBitmap& BitMap() const { return bitmap_; }
  void SetBitMap(const TBitmap& strip);  // Height := the strip's (30 when 0)
  int FrameCount() const { return frame_count_; }
  void SetFrameCount(int n);  // below 1 counts as 1
  int Frame() const { return frame_; }
  void SetFrame(int frame);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Play() const { return play_; }
  void SetPlay(bool on);
  void SetReverse(bool on) { reverse_ = on; }
  bool Loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  TColor TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(TColor c);
  TColor Color() const { return color_; }
  void SetColor(TColor c);

  std::function<void()> OnChangeFrame;

  bool HasTimer() const { return timer_ != nullptr; }
  // One step of the timer.
  void Tick();
  // Draws the current frame on a canvas of the control's size.
  void PaintTo(TCanvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void MakeTimer();

  TBitmap bitmap_;
  int frame_count_ = 1;
  int frame_ = 0;
  int interval_ = 0;
  bool play_ = false;
  bool reverse_ = false;
  bool loop_ = true;
  TColor transparent_color_ = -1;
  TColor color_ = clBtnFace;
  std::unique_ptr<TTimer> timer_;
};
