// Colour references as the programs store them: 32-bit values $00BBGGRR.
// The palette-relative flag $02000000 may be added; $800000NN names system
// colour NN. This header holds the values and their names as text; turning
// them into screen colours is the GUI layer's work (platform/gui/color.h).
#pragma once

#include <cstdint>
#include <string>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clPaletteFlag = 0x02000000;
constexpr TColor clSystemFlag = static_cast<TColor>(0x80000000u);

constexpr TColor clScrollBar = clSystemFlag | 0;
constexpr TColor clBackground = clSystemFlag | 1;
constexpr TColor clActiveCaption = clSystemFlag | 2;
constexpr TColor clInactiveCaption = clSystemFlag | 3;
constexpr TColor clMenu = clSystemFlag | 4;
constexpr TColor clWindow = clSystemFlag | 5;
constexpr TColor clWindowFrame = clSystemFlag | 6;
constexpr TColor clMenuText = clSystemFlag | 7;
constexpr TColor clWindowText = clSystemFlag | 8;
constexpr TColor clCaptionText = clSystemFlag | 9;
constexpr TColor clActiveBorder = clSystemFlag | 10;
constexpr TColor clInactiveBorder = clSystemFlag | 11;
constexpr TColor clAppWorkSpace = clSystemFlag | 12;
constexpr TColor clHighlight = clSystemFlag | 13;
constexpr TColor clHighlightText = clSystemFlag | 14;
constexpr TColor clBtnFace = clSystemFlag | 15;
constexpr TColor clBtnShadow = clSystemFlag | 16;
constexpr TColor clGrayText = clSystemFlag | 17;
constexpr TColor clBtnText = clSystemFlag | 18;
constexpr TColor clInactiveCaptionText = clSystemFlag | 19;
constexpr TColor clBtnHighlight = clSystemFlag | 20;
constexpr TColor cl3DDkShadow = clSystemFlag | 21;
constexpr TColor cl3DLight = clSystemFlag | 22;
constexpr TColor clInfoText = clSystemFlag | 23;
constexpr TColor clInfoBk = clSystemFlag | 24;

inline constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int GetRValue(TColor c) { return c & 0xFF; }
inline constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

// Colour text: a colour of the framework's colour table by its name, any
// other as "$" and eight upper-case hexadecimal digits.
std::string ColorToString(TColor color);
// A name of the colour table (without regard to case), or any integer text
// ("$" = hexadecimal); EConvertError otherwise.
TColor StringToColor(const std::string& text);
