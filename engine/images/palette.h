// The screen's colour depth and the engine's one 256-colour palette.
//
// On a screen of 8 bits every picture, GIF frame and document paint uses
// the palette: 20 system colours, a 6 x 6 x 6 colour cube and 24 greys.
// The screens this program runs on are true colour, so there is no palette
// to select or realise: ScreenDepth is 24 (16 and more count as 24) and
// GlobalPalette is null, pictures keep their own colours. Should the
// screen report 8 bits or less, or a test ask for it, the palette is built
// and pictures are moved to its nearest colours, which shows on a true
// colour screen exactly what a palette screen would show.
#pragma once

#include <array>

#include "platform/gui/color.h"

using TPaletteEntries = std::array<TColor, 256>;

// 4, 8 or 24.
int ScreenDepth();
// Sets the depth (bits per pixel of the screen, folded to 4, 8 or 24) and
// makes or drops the global palette with it.
void SetScreenDepth(int bits);
// The palette for 8-bit screens, or null.
const TPaletteEntries* GlobalPalette();

// The screen's system palette: the 20 static colours at 0..9 and 246..255,
// black between.
TPaletteEntries SystemPaletteEntries();
// Entries 0..9 and 249..255 from the system palette; 10..224 the colour
// cube of levels 55, 115, 165, 205, 235, 255 (blue slowest, red fastest)
// without pure white; 225..248 greys from 135 to 250 in steps of 5.
TPaletteEntries MakeColorPalette(const TPaletteEntries& system);

// The index of the nearest entry (least squared distance; the first on a
// tie); flags of the colour are ignored.
int GetNearestPaletteIndex(const TPaletteEntries& palette, TColor color);
// The colour a palette screen shows for a colour: the nearest global
// palette entry, or the colour itself (flags masked) without a palette.
TColor PaletteColor(TColor color);
