/*
 * Converts colours both ways: named constants print as their names, other values as '$' and eight
 * hex digits (33023 is 0x80FF, so $000080FF), and each printed form parses back to its value; the
 * parser also takes decimal text and throws EConvertError on anything else.
 */
#include "platform/core/colors.h"

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"

TEST(Colors, ColourText) {
  const std::pair<TColor, const char*> cases[] = {
      {clRed, "clRed"},          {clBlue, "clBlue"},
      {0x000000, "clBlack"},     {0xFFFFFF, "clWhite"},
      {clBtnFace, "clBtnFace"},  {clBtnText, "clBtnText"},
      {static_cast<TColor>(0x80000008), "clWindowText"},
      {33023, "$000080FF"},      {0x00FF8000, "$00FF8000"},
      {12, "$0000000C"},         {static_cast<TColor>(0x8000001A), "$8000001A"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ColorToString(value), text);
    EXPECT_EQ(StringToColor(text), value) << text;
  }
  EXPECT_EQ(StringToColor("$8000000F"), clBtnFace);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("reddish"), EConvertError);
}
