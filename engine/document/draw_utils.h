// Drawing routines shared by the engine's objects: text widths, word-wrapped
// text in a box (image ALT text), the box of a printed form control, the
// raised or sunken 3D frame of images and tables, and a document's
// background picture.
#pragma once

#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

class TSectionList;

// The width of the first Count characters of Text in the canvas font.
int GetXExtent(TCanvas& canvas, const std::string& text, int count);
// Text wrapped at blanks inside R, line by line while lines fit; a word
// wider than R stands on a line of its own, clipped.
void DrawWrappedText(TCanvas& canvas, const TRect& r, const std::string& text);
// A form control's box when printed: white inside, a 2-pixel frame.
void FormControlRect(TCanvas& canvas, const TRect& r, bool raised);
// A 1-pixel 3D frame along R's edges (Left, Top, Right and Bottom are the
// frame's own pixel lines), raised or sunken, in colours that suit the
// document's background.
void RaisedRect(const TSectionList& document, TCanvas& canvas, const TRect& r, bool raised);
// A document's background picture tiled over Clip, the tiles aligned to
// the document scrolled by (XScroll, YScroll): the tile that holds the
// clip's top-left first, then on to beyond its right and bottom.
void TileBackground(TCanvas& canvas, const TBitmap& bitmap, const TRect& clip, int x_scroll, int y_scroll);
