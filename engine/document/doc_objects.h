// What the document model asks of the forms and form controls that later
// parts of the engine put into it. The document keeps them in its lists and
// drives them through these operations only. (Animated pictures are driven
// through TAnimatedImage, beside the picture base.)
#pragma once

#include "engine/images/animated_image.h"
#include "platform/core/string_list.h"
#include "platform/gui/color.h"
#include "platform/gui/geometry.h"

class TCanvas;

// One live control of a form, as the document sees it: a paragraph holds
// it at a text position (marker 2), lays it out by its size and either
// shows its window at the place drawn or, when printing or when the
// document has no window, has it draw a still picture of itself.
class TFormControlBase : public TObject {
 public:
  int Pos = 0;              // the position of its marker in the paragraph
  // Set when the paragraph drawing placed the control in this paint.
  bool ShowIt = false;
  // Check boxes and radio buttons stand on the text's baseline; the other
  // controls reach down to the bottom of the line.
  bool OnBaseline = false;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool HasWindowControl() const = 0;
  virtual void HideWindowControl() = 0;
  // Shows the window with its top-left corner at (X, Y) of the document's
  // window; Background is the colour of the page behind it.
  virtual void ShowAt(int x, int y, TColor background) = 0;
  // A still picture of the control with its top-left corner at (X, Y).
  virtual void DrawControl(TCanvas& canvas, int x, int y) = 0;
  // An image input: the point clicked inside its picture, then the click.
  virtual void SetClickPoint(int x, int y) { (void)x, (void)y; }
  virtual void ImageClick() {}
};

// A form of the document.
class TFormBase : public TObject {
 public:
  // Each control sizes itself from its font on this canvas.
  virtual void SizeControls(TCanvas& canvas) = 0;
};
