// The authoring program's built-in pictures (resources/authoring/pictures):
// the logo strip of a new publication, the splash animation, the alignment
// glyphs, the tool button glyphs and the about box picture.
#pragma once

#include <string>

#include <QIcon>

#include "platform/gui/bitmap.h"

// Makes the pictures known (once; later calls do nothing).
void RegisterAuthoringPictures();
// A picture by its resource name ("LOGOB", "SPLASHSTRIP", "ALIGNLEFT",
// "ALIGNCENTER", "ALIGNRIGHT", "TOOLNEW", ..., "ABOUTPIC").
TBitmap AuthoringBitmap(const std::string& name);
// A tool button glyph as an icon: its lower-left colour transparent.
QIcon AuthoringGlyph(const std::string& name);

constexpr int kLogoFrameWidth = 41;
constexpr int kBuiltInLogoFrames = 17;
