// Raw deflate data as zip parts hold it: every kind of block decoded, never
// more than the bound written, and data that is cut short, refers to bytes
// before its start or has no valid block refused.
#include "platform/documents/inflate.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Bytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Made by zlib at level 9 from Overrides(), and the others as named.
const std::string kDynamic = Bytes(
    "add63b0ec2300c80e19d53543d00c1364fa9656107062e10b5192ab54d1585d7ed292780e11f235bfff4c94a75798494"
    "ba3614579ff2d90fa12edd33a6d6b5b1b90f61ccabe56be8cbe214c73cbf6eef69def0d3d4778dcf5d1cdd77ea8e8bea"
    "6748a8905221a3426b2ab4a1425b2ab4a3427b2a74c04072b431db82e1164cb760bc05f32d1870c1840b465c30e38a19"
    "57ee7e63c61533ae9871c58c2b665c31e38a1957ccb861c60d336edc2705336e9871c38c1b66dc30e38619b73f8d7f00");
const std::string kFixed = Bytes("cb48cdc9c957c84022cbf38b725200");       // "hello hello hello world"
const std::string kStored = Bytes("010c00f3ff73746f726564206279746573");  // "stored bytes"
// "abcdefabcdef" with the preset dictionary "abcdef": its first match
// reaches before the start.
const std::string kWithDictionary = Bytes("4b442201");

std::string Overrides() {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text +=
        "<Override PartName=\"/word/document" + std::to_string(i) + ".xml\" ContentType=\"application/xml\"/>\n";
  return text;
}

}  // namespace

TEST(Inflate, EveryBlockKindWithinItsBound) {
  const std::string text = Overrides();
  struct Case {
    const char* what;
    std::string in;
    size_t max;
    TInflateResult result;
    std::string out;
  } cases[] = {
      {"dynamic codes", kDynamic, 1 << 20, TInflateResult::Done, text},
      {"fixed codes", kFixed, 100, TInflateResult::Done, "hello hello hello world"},
      {"a stored block", kStored, 100, TInflateResult::Done, "stored bytes"},
      {"the bound reached", kDynamic, 100, TInflateResult::Stopped, text.substr(0, 100)},
      {"exactly the bound", kFixed, 23, TInflateResult::Done, "hello hello hello world"},
      {"cut short", kDynamic.substr(0, 100), 1 << 20, TInflateResult::Bad, ""},
      {"a stored block cut short", kStored.substr(0, 10), 100, TInflateResult::Bad, ""},
      // The first bytes of a part come from its first compressed bytes,
      // which may end inside a long stored block.
      {"the bound reached in a stored block cut short", kStored.substr(0, 10), 3, TInflateResult::Stopped, "sto"},
      {"a stored length whose check is wrong", Bytes("010c00f3fe73746f726564206279746573"), 100,
       TInflateResult::Bad, ""},
      {"a match before the start", kWithDictionary, 100, TInflateResult::Bad, ""},
      {"a block of the fourth type", "\x07", 100, TInflateResult::Bad, ""},
      {"nothing", "", 100, TInflateResult::Bad, ""},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    EXPECT_EQ(Inflate(c.in, out, c.max), c.result) << c.what;
    EXPECT_EQ(out.substr(0, 4), "kept") << c.what;
    EXPECT_LE(out.size(), 4 + c.max) << c.what;
    if (c.result != TInflateResult::Bad) {
      EXPECT_EQ(out.substr(4), c.out) << c.what;
    }
  }
}
