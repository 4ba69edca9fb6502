// The animated kind of picture and the window it repaints: a picture that
// steps through its frames on the document's timer (an animated GIF) asks the
// window it is shown in to repaint the place of its last frame.
#pragma once

#include "engine/images/picture.h"
#include "platform/gui/geometry.h"

// A window that an animated picture asks to repaint the place where it
// showed its last frame (the window handed to TAnimatedImage::Tick).
class TRepaintTarget {
 public:
  virtual ~TRepaintTarget() = default;
  virtual void InvalidateRect(const TRect& rect, bool erase) = 0;
};

// A picture that animates on the document's timer.
class TAnimatedImage : public TPictureBase {
 public:
  bool Drawn = false;  // drawn since the last paint began
  virtual void SetCurrentFrame(int frame) = 0;
  virtual void SetAnimate(bool on) = 0;
  // One step of the animation; the window is where the picture is shown.
  virtual void Tick(TObject* window) = 0;
};
