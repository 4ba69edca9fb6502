// TViewerSettings: the display settings of a viewer control as one value:
// pictures shown or not, the default background, fonts and colours, the
// size of the image cache, whether text may be selected, the cursor, the
// print margins and the server root. A TDocViewer applies it through its
// properties; a frame viewer hands its value to the viewer of every frame,
// those it shows and those it makes later.
#pragma once

#include <string>

#include "platform/gui/color.h"
#include "platform/gui/screen.h"

struct TViewerSettings {
  bool ViewImages = false;  // a frame viewer starts with true
  TColor DefBackground = clBtnFace;
  std::string DefFontName = "Times New Roman";
  std::string DefPreFontName = "Courier New";
  int DefFontSize = 12;
  TColor DefFontColor = clBtnText;
  TColor DefHotSpotColor = 0xFF0000;
  int ImageCacheCount = 5;
  bool NoSelect = false;
  TCursor Cursor = crIBeam;
  // Centimetres, used by Print.
  double PrintMarginLeft = 2.0, PrintMarginRight = 2.0, PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
  // Put in front of a link name that starts with "\" (see ServerRoot).
  std::string ServerRoot;
};
