/*
 * Keeps the folded screen depth and, only at depth 8, a palette built from the system colours.
 * SetScreenDepth is the one place that creates or drops the palette, so GlobalPalette and
 * PaletteColor follow the last depth set. The nearest-colour search scans all 256 entries in
 * order.
 */
#include "engine/images/palette.h"

#include <memory>

namespace {

// Starts at 24 with no palette, the same state SetScreenDepth(24) leaves.
int g_depth = 24;
std::unique_ptr<TPaletteEntries> g_palette;

// Example: 1 and 4 give 4, 8 and 15 give 8, 16 and 32 give 24.
int FoldDepth(int bits) {
  if (bits <= 4) return 4;
  if (bits < 16) return 8;
  return 24;
}

}  // namespace

int ScreenDepth() { return g_depth; }

void SetScreenDepth(int bits) {
  g_depth = FoldDepth(bits);
  if (g_depth == 8) {
    // Built once; a later call with depth 8 keeps the existing palette.
    if (!g_palette) g_palette = std::make_unique<TPaletteEntries>(MakeColorPalette(SystemPaletteEntries()));
  } else {
    g_palette.reset();
  }
}

const TPaletteEntries* GlobalPalette() { return g_palette.get(); }

TPaletteEntries SystemPaletteEntries() {
  TPaletteEntries p{};
  const TColor low[10] = {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),   RGB(128, 128, 0),
                          RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128), RGB(192, 192, 192),
                          RGB(192, 220, 192), RGB(166, 202, 240)};
  const TColor high[10] = {RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),
                           RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),
                           RGB(0, 255, 255),   RGB(255, 255, 255)};
  for (int i = 0; i < 10; ++i) {
    p[i] = low[i];
    p[246 + i] = high[i];
  }
  return p;
}

TPaletteEntries MakeColorPalette(const TPaletteEntries& system) {
  TPaletteEntries p = system;
  static const int levels[6] = {55, 115, 165, 205, 235, 255};
  // The cube fills 10..224 (6*6*6 = 216 colours less white is 215 entries). The 24 greys then fill
  // 225..248 and overwrite system entries 246..248, leaving 249..255 from the system palette.
  int n = 10;
  for (int b : levels)
    for (int g : levels)
      for (int r : levels)
        if (r != 255 || g != 255 || b != 255) p[n++] = RGB(r, g, b);
  for (int grey = 135; grey <= 250; grey += 5) p[n++] = RGB(grey, grey, grey);
  return p;
}

int GetNearestPaletteIndex(const TPaletteEntries& palette, TColor color) {
  TColor c = ColorToRGB(color);
  int best = 0;
  // -1 marks no candidate yet, so entry 0 is always taken first. The strict < keeps the earliest
  // index on a tie.
  long best_d = -1;
  for (int i = 0; i < 256; ++i) {
    long dr = GetRValue(c) - GetRValue(palette[i]);
    long dg = GetGValue(c) - GetGValue(palette[i]);
    long db = GetBValue(c) - GetBValue(palette[i]);
    long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

TColor PaletteColor(TColor color) {
  // Without a palette (depth 4 or 24) the colour only goes through ColorToRGB.
  if (!g_palette) return ColorToRGB(color);
  return (*g_palette)[GetNearestPaletteIndex(*g_palette, color)];
}
