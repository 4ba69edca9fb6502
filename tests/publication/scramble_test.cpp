/*
 * Checks scrambleStream and descrambleStream on a fixed short input, on every byte value repeated
 * over 10240 bytes, and on an empty stream.
 */
#include "publication/scramble.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Scramble, KnownVector) {
  TMemoryStream s(std::string("[DIR]\r\n"));
  scrambleStream(s);
  // Scrambling works in place, keeps the size at 7, and leaves the stream rewound to its start.
  EXPECT_EQ(s.Position(), 0);
  const uint8_t expected[] = {0x61, 0x48, 0x52, 0x54, 0x5E, 0x0F, 0x0C};
  ASSERT_EQ(s.Size(), 7);
  EXPECT_EQ(0, std::memcmp(s.Memory(), expected, 7));
  descrambleStream(s);
  EXPECT_EQ(s.ToString(), "[DIR]\r\n");
}

TEST(Scramble, EveryByteValueRoundTripsAndZeroBecomes255) {
  std::string all;
  for (int round = 0; round < 40; ++round)  // long enough to span blocks
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  TMemoryStream s(all);
  scrambleStream(s);
  EXPECT_NE(s.ToString(), all);
  s.SetPosition(0);
  descrambleStream(s);
  std::string back = s.ToString();
  ASSERT_EQ(back.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    // The round trip is exact for every byte except zero, which comes back as 255.
    uint8_t want = static_cast<uint8_t>(all[i]) == 0 ? 255 : static_cast<uint8_t>(all[i]);
    ASSERT_EQ(static_cast<uint8_t>(back[i]), want) << i;
  }
}

TEST(Scramble, EmptyStreamStaysEmpty) {
  TMemoryStream s;
  scrambleStream(s);
  // An empty stream stays empty in both directions.
  EXPECT_EQ(s.Size(), 0);
  descrambleStream(s);
  EXPECT_EQ(s.Size(), 0);
}
