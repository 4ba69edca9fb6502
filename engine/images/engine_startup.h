// The engine's process-wide resources and their start-up: the screen depth
// and palette, the stock pictures (the placeholder shown while images are
// off, the picture shown for a missing image and its mask), the hand
// cursor for links in cursor slot 1 (each viewer has an image cache of its
// own, and animated GIFs are read by the engine's own reader whether or not
// it started). EngineInit runs once, after the application object exists
// and before any viewer is made.
#pragma once

#include "platform/gui/bitmap.h"

// Bitmap and cursor resource names of the stock pictures.
constexpr int MissingBitmapResource = 1001;
constexpr int PlaceholderBitmapResource = 1002;
constexpr int HandCursorResource = 1003;
constexpr int MissingMaskResource = 1005;

// Makes the resources; later calls do nothing.
void EngineInit();
// Releases them (also done at the end of the process).
void EngineDone();
bool EngineStarted();

// The stock pictures; null before EngineInit.
const TBitmap* PlaceholderBitmap();
const TBitmap* MissingBitmap();
const TMask* MissingBitmapMask();
