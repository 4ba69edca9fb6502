/*
 * Checks Sha256Hex against fixed digests. It then checks that TSha256, fed the same bytes through
 * Update in pieces, gives the same HexDigest as the single call. Last, it checks which strings
 * IsSha256Hex accepts.
 */
#include "platform/core/sha256.h"

#include <gtest/gtest.h>

// The published test vectors, and the padding edges around a block.
TEST(Sha256, KnownDigests) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [bytes, digest] : cases) EXPECT_EQ(Sha256Hex(bytes), digest) << bytes.size();
}

// Given in pieces of any size, the digest is that of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37);
  // Padding adds one byte and an eight-byte length. So 55 bytes fit in one 64-byte block, while 56
  // need a second block. Lengths 119 and 120 test the same edge at two blocks.
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 300u}) {
    const std::string whole = Sha256Hex(bytes.substr(0, length));
    for (size_t piece : {1u, 7u, 63u, 64u, 100u}) {
      TSha256 sha;
      // The last piece is cut to what is left. For example, length 65 in pieces of 64 is fed as 64
      // bytes and then 1.
      for (size_t at = 0; at < length; at += piece) sha.Update(bytes.substr(at, std::min(piece, length - at)));
      EXPECT_EQ(sha.HexDigest(), whole) << length << " in pieces of " << piece;
    }
  }
  EXPECT_TRUE(IsSha256Hex(Sha256Hex("x")));
  // 'G' is not a hex digit, and the sixteen-character string below is too short for 64.
  EXPECT_FALSE(IsSha256Hex(std::string(64, 'G')));
  EXPECT_FALSE(IsSha256Hex("0123456789abcdef"));
}
