#include "publication/settings_reader.h"

#include <gtest/gtest.h>

TEST(SettingsReader, LookupsTakeTheFirstMatchingLine) {
  TStringList l;
  for (const char* line : {"[TITLE]", "[GROUP]", "[WELCOME]", "x", "[GROUP]", "g", "[N]", "$0000000C", "[B]", "ON",
                         "[C]", "on", "[LAST]"})
    l.Add(line);
  EXPECT_EQ(textOp(l, "GROUP"), "[WELCOME]");
  EXPECT_EQ(textOp(l, "MISSING"), "");
  EXPECT_EQ(intOp(l, "N"), 12);
  EXPECT_EQ(intOp(l, "MISSING"), 0);
  EXPECT_TRUE(booleanOp(l, "B"));
  EXPECT_FALSE(booleanOp(l, "C"));
  EXPECT_FALSE(booleanOp(l, "MISSING"));
  EXPECT_EQ(textOp(l, "title"), "");  // keys are case-sensitive
  // A key on the last line has no value line: it reads as empty.
  EXPECT_EQ(textOp(l, "LAST"), "");
  EXPECT_EQ(intOp(l, "LAST"), 0);
  EXPECT_EQ(OnOff(true), "ON");
  EXPECT_EQ(OnOff(false), "OFF");
}
