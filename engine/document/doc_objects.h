// What the document model asks of the forms and form controls that later
// parts of the engine put into it. The document keeps them in its lists and
// drives them through these operations only. (Animated pictures are driven
// through TAnimatedImage, beside the picture base.)
#pragma once

#include "engine/images/animated_image.h"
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
