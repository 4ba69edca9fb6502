// What the document model asks of the objects that later parts of the
// engine put into it: forms and their controls, and animated pictures.
// The document keeps them in its lists and drives them through these
// operations only.
#pragma once

#include "engine/picture.h"
#include "platform/core/string_list.h"
#include "platform/gui/geometry.h"

class TCanvas;

// One live control of a form, as the document sees it.
class TFormControlBase : public TObject {
 public:
  // Set when the paragraph drawing placed the control in this paint.
  bool ShowIt = false;
  virtual bool HasWindowControl() const = 0;
  virtual void HideWindowControl() = 0;
};

// A form of the document.
class TFormBase : public TObject {
 public:
  // Each control sizes itself from its font on this canvas.
  virtual void SizeControls(TCanvas& canvas) = 0;
};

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
