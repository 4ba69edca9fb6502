// The viewer program's built-in pictures (resources/viewer/pictures): the
// splash picture, the toolbar logo strip "LOGOB" (17 frames of 41 x 41) and
// the tool button glyphs.
#pragma once

#include <string>

#include "platform/gui/bitmap.h"

// Makes the pictures known (once; later calls do nothing).
void RegisterViewerPictures();
// A picture by its resource name: "SPLASH", "LOGOB", "TOOLHOME",
// "TOOLBACK", "TOOLFORWARD", "TOOLFIND", "TOOLFINDALL", "TOOLPRINT".
TBitmap ViewerBitmap(const std::string& name);

constexpr int kBuiltInLogoFrames = 17;
