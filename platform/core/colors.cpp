/*
 * Turns colours into text and back: the name table is searched first, and hexadecimal or integer
 * text is the fallback.
 */
#include "platform/core/colors.h"

#include "platform/core/text.h"

namespace {

// Pairs a colour value with the name ColorToString writes and StringToColor accepts.
struct ColorName {
  TColor value;
  const char* name;
};

// The framework's colour table: the names colour text uses.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
};


}  // namespace

std::string ColorToString(TColor color) {
  // The first entry with an equal value gives the name. clDefault is not in the table, so it is
  // written as "$20000000".
  for (const auto& c : kColorNames)
    if (c.value == color) return c.name;
  // A value outside the table, e.g. RGB(1, 2, 3) = 0x030201, becomes "$00030201".
  return "$" + IntToHex(static_cast<uint32_t>(color), 8);
}

TColor StringToColor(const std::string& text) {
  for (const auto& c : kColorNames)
    if (SameText(text, c.name)) return c.value;
  // Names match without regard to case, so "CLRED" gives clRed. Any other text goes to StrToInt,
  // which reads "$" as hexadecimal.
  return StrToInt(text);
}

