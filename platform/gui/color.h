// Colour references on the screen: the palette-relative flag $02000000 is
// accepted and masked off (every screen here has true colour); system colour
// NN ($800000NN) is resolved from one fixed classic table so that drawing is
// the same everywhere.
#pragma once

#include <QColor>

#include "platform/core/colors.h"

// A plain $00BBGGRR value: system colours looked up, flags masked.
// clNone and clDefault give black.
TColor ColorToRGB(TColor c);
QColor ToQColor(TColor c);
// The colour reference of an opaque Qt colour or 0xAARRGGBB pixel.
TColor FromQColor(const QColor& c);
TColor FromQRgb(unsigned int rgb);
