// The LH5 coder driven through a CoderRun over memory streams: known
// streams, streams of an independent encoder, round trips, an independent
// decoder reading ours, and corrupt or truncated input.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_errors.h"
#include "archive/coder_run.h"
#include "archive/lh5_huffman.h"
#include "lh5_test_data.h"
#include "lha_wrap.h"
#include "platform/core/stream.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCodeTestSymbols = 30;

std::string Encode(const std::string& input, int32_t key = 0, int64_t budget = CoderRun::kMaxInt) {
  TMemoryStream source(input);
  TMemoryStream dest;
  CoderRun::Options o;
  o.expanding = false;
  o.scramble_output = key != 0;
  o.key = key;
  o.input_size = static_cast<int64_t>(input.size());
  o.budget = budget;
  CoderRun run(dest, source, o);
  Lh5Encode(run);
  run.Finish();
  return dest.ToString();
}

std::string Decode(const std::string& coded, int64_t original_size, int32_t key = 0) {
  TMemoryStream source(coded);
  TMemoryStream dest;
  CoderRun::Options o;
  o.expanding = true;
  o.scramble_input = key != 0;
  o.key = key;
  o.input_size = static_cast<int64_t>(coded.size());
  CoderRun run(dest, source, o);
  Lh5Decode(run, original_size);
  run.Finish();
  return dest.ToString();
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Builds a bit stream, most significant bit first, for hand-made blocks.
class Bits {
 public:
  Bits& Put(int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i) {
      acc_ = static_cast<uint8_t>((acc_ << 1) | ((v >> i) & 1));
      if (++count_ == 8) {
        out_ += static_cast<char>(acc_);
        acc_ = 0;
        count_ = 0;
      }
    }
    return *this;
  }
  std::string Bytes() const {
    std::string s = out_;
    if (count_ > 0) s += static_cast<char>(acc_ << (8 - count_));
    return s;
  }

 private:
  std::string out_;
  uint8_t acc_ = 0;
  int count_ = 0;
};

TEST(Lh5Decoder, KnownStreamOfOneRepeatedLiteral) {
  // 1000 symbols, one-symbol T, C (0x41) and P codes of zero bits.
  EXPECT_EQ(Decode(FromHex("03e80000041000"), 1000), std::string(1000, 'A'));
}

TEST(Lh5Decoder, ReadsStreamsOfAnIndependentEncoder) {
  const std::string dir = std::string(FV_SOURCE_DIR) + "/tests/archive/fixtures/";
  const struct {
    const char* archive;
    const char* original;
  } cases[] = {{"page-l0.lzh", "page.htm"}, {"long-l1.lzh", "long.htm"}, {"runs-l2.lzh", "runs.bin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const LhaMember m = ReadFirstLhaMember(ReadWholeFile(dir + c.archive));
    const std::string original = ReadWholeFile(dir + c.original);
    ASSERT_EQ(m.method, "-lh5-");
    ASSERT_EQ(m.original_size, static_cast<int64_t>(original.size()));
    EXPECT_EQ(Decode(m.coded, m.original_size), original);
  }
}

TEST(Lh5Decoder, CopiesFromAWindowOfSpacesBeforeTheFirstByte) {
  // One-symbol codes: C symbol 258 (a match of 5), P class 7 (distances
  // 64..127) with the 6 extra bits 36: distance 100, before the first byte.
  Bits b;
  b.Put(16, 2).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 258).Put(4, 0).Put(4, 7).Put(6, 36).Put(6, 0);
  EXPECT_EQ(Decode(b.Bytes(), 10), std::string(10, ' '));
}

TEST(Lh5Decoder, StopsAtTheOriginalSizeInsideAMatch) {
  // The stream codes 1000 bytes; asking for 7 clips the first match.
  const std::string coded = Encode(std::string(1000, 'z'));
  EXPECT_EQ(Decode(coded, 7), std::string(7, 'z'));
  EXPECT_EQ(Decode(coded, 0), "");
}

TEST(Lh5Decoder, ReadsTheWholeCodedInputOfTheMember) {
  // Bytes after the stream's end still belong to the member: the source must
  // stand after them, where the next member of an archive starts.
  const std::string input = Lh5TestText(30000);
  const std::string coded = Encode(input) + std::string(9000, '\x55');
  TMemoryStream source(coded + "NEXT");
  TMemoryStream dest;
  CoderRun::Options o;
  o.expanding = true;
  o.input_size = static_cast<int64_t>(coded.size());
  CoderRun run(dest, source, o);
  Lh5Decode(run, static_cast<int64_t>(input.size()));
  run.Finish();
  EXPECT_EQ(dest.ToString(), input);
  EXPECT_EQ(source.Position(), static_cast<int64_t>(coded.size()));
}

struct RoundTrip {
  const char* name;
  std::function<std::string()> make;
};

class Lh5RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Lh5RoundTrip, DecodesWhatItEncoded) {
  const std::string input = GetParam().make();
  const std::string coded = Encode(input);
  if (input.empty()) {
    EXPECT_EQ(coded, "");
  }
  EXPECT_EQ(Decode(coded, static_cast<int64_t>(input.size())), input);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Lh5RoundTrip,
    ::testing::Values(RoundTrip{"Empty", [] { return std::string(); }},
                      RoundTrip{"OneByte", [] { return std::string("q"); }},
                      RoundTrip{"ShortUnrepeated", [] { return std::string("The quick brown fox jumps over 1 dog"); }},
                      RoundTrip{"DistanceZeroAndLongestMatches", [] { return std::string(5000, 'A'); }},
                      RoundTrip{"RepeatAtEveryDistanceClass",
                                [] {
                                  // After 8 KB of noise, 20 bytes repeating
                                  // the bytes d + 1 back, for distances from
                                  // 0 to the window's far end.
                                  std::string s = Lh5TestNoise(8500, 1);
                                  const std::string gap = Lh5TestNoise(300, 2);
                                  int g = 0;
                                  for (int d : {0, 1, 2, 3, 5, 8, 15, 16, 100, 1000, 4095, 4096, 8190, 8191}) {
                                    for (int k = 0; k < 20; ++k) s += s[s.size() - d - 1];
                                    s += gap.substr(static_cast<size_t>(g), 5);
                                    g += 5;
                                  }
                                  return s;
                                }},
                      RoundTrip{"AllByteValues",
                                [] {
                                  std::string s;
                                  for (int r = 0; r < 3; ++r) {
                                    for (int b = 0; b < 256; ++b) s += static_cast<char>((b * (r + 1)) & 0xFF);
                                  }
                                  return s;
                                }},
                      RoundTrip{"Text300K", [] { return Lh5TestText(300 * 1024); }},
                      RoundTrip{"Mixed5M", [] { return Lh5TestMixed(5 * 1024 * 1024); }}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(Lh5Encoder, OneLiteralUsesTheOneSymbolForms) {
  // Block of 1 symbol; T: n 0, symbol 0; C: n 0, symbol 0x41; P: n 0, symbol 0.
  EXPECT_EQ(Encode("A"), FromHex("00010000041000"));
  // Only literals of one value and no match: 'A' then a distance-0 match.
  const std::string coded = Encode("AAAA");
  EXPECT_EQ(Decode(coded, 4), "AAAA");
}

TEST(Lh5Encoder, LimitsCodeLengthsTo16Bits) {
  // Fibonacci frequencies make an unlimited Huffman code 29 bits deep.
  std::vector<uint32_t> freq(kCodeTestSymbols);
  freq[0] = freq[1] = 1;
  for (int i = 2; i < kCodeTestSymbols; ++i) freq[i] = freq[i - 1] + freq[i - 2];
  std::vector<uint8_t> len(kCodeTestSymbols);
  int single = -1;
  ASSERT_EQ(Lh5CodeLengths(freq.data(), kCodeTestSymbols, len.data(), &single), kCodeTestSymbols);
  uint32_t space = 0;
  for (int i = 0; i < kCodeTestSymbols; ++i) {
    EXPECT_GE(len[i], 1);
    EXPECT_LE(len[i], 16);
    if (i > 0) {
      EXPECT_LE(len[i], len[i - 1]) << "a more frequent symbol got a longer code";
    }
    space += 1u << (16 - len[i]);
  }
  EXPECT_EQ(space, 1u << 16);
  // One used symbol: no code at all, the symbol is reported.
  std::vector<uint32_t> one(20, 0);
  one[17] = 5;
  EXPECT_EQ(Lh5CodeLengths(one.data(), 20, len.data(), &single), 1);
  EXPECT_EQ(single, 17);
}

TEST(Lh5Encoder, RoundTripsUnderAKey) {
  const std::string input = Lh5TestText(20000);
  const std::string plain = Encode(input);
  const std::string locked = Encode(input, 58206917);
  EXPECT_NE(plain, locked);
  EXPECT_EQ(Decode(locked, static_cast<int64_t>(input.size()), 58206917), input);
}

TEST(Lh5Encoder, IncompressibleInputExceedsTheBudget) {
  const std::string input = Lh5TestNoise(100000, 7);
  EXPECT_THROW(Encode(input, 0, static_cast<int64_t>(input.size())), EUnableToCompress);
  // Compressible input fits its own size.
  const std::string text = Lh5TestText(100000);
  EXPECT_LT(Encode(text, 0, static_cast<int64_t>(text.size())).size(), text.size() / 2);
}

TEST(Lh5Encoder, CodesTheFixturesAboutAsSmallAsTheIndependentEncoder) {
  const std::string dir = std::string(FV_SOURCE_DIR) + "/tests/archive/fixtures/";
  const char* cases[][2] = {{"page-l0.lzh", "page.htm"}, {"long-l1.lzh", "long.htm"}, {"runs-l2.lzh", "runs.bin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    const size_t theirs = ReadFirstLhaMember(ReadWholeFile(dir + c[0])).coded.size();
    const size_t ours = Encode(ReadWholeFile(dir + c[1])).size();
    EXPECT_LE(ours * 100, theirs * 101) << "ours " << ours << " theirs " << theirs;
  }
}

TEST(Lh5Interop, IndependentDecoderExtractsOurStreams) {
  std::string out;
  if (RunCommand("which lha", &out) != 0) GTEST_SKIP() << "lha (lhasa) is not installed";
  TestTempDir temp;
  const std::string dir = temp.Path();
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"one.txt", "A"},
      {"runs.bin", std::string(70000, 'A') + std::string(3000, '\0')},
      {"bytes.bin", Lh5TestNoise(3000, 3) + Lh5TestNoise(3000, 3)},
      {"text.htm", Lh5TestText(300 * 1024)},
      {"mixed.bin", Lh5TestMixed(1024 * 1024)},
  };
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    const std::string archive = dir + "/" + name + ".lzh";
    WriteWholeFile(archive, WrapLhaLevel0("-lh5-", name, Encode(input), input));
    ASSERT_EQ(RunCommand("cd " + dir + " && lha xqf " + archive, &out), 0) << out;
    EXPECT_EQ(ReadWholeFile(dir + "/" + name), input);
  }
  RunCommand("rm -rf " + dir);
}

// A T table of four lengths 0 0 1 1: T symbol 2 (a long zero run) is code 0,
// T symbol 3 (C length 1) is code 1.
Bits& TableT(Bits& b) { return b.Put(5, 4).Put(3, 0).Put(3, 0).Put(3, 1).Put(2, 0).Put(3, 1); }
// C lengths 1 1 (symbols 0 and 1) coded with TableT.
Bits& TableC(Bits& b) { return b.Put(9, 2).Put(1, 1).Put(1, 1); }

struct CorruptCase {
  const char* name;
  std::function<void(Bits&)> tables;  // what follows the block size
};

TEST(Lh5Decoder, RejectsInvalidCodeLengthTables) {
  const CorruptCase cases[] = {
      {"T code space overfull", [](Bits& b) { b.Put(5, 3).Put(3, 1).Put(3, 1).Put(3, 1).Put(2, 0); }},
      {"T code space not full", [](Bits& b) { b.Put(5, 3).Put(3, 1).Put(3, 2).Put(3, 3).Put(2, 0); }},
      {"T count past 19", [](Bits& b) { b.Put(5, 20); }},
      {"T one code outside the alphabet", [](Bits& b) { b.Put(5, 0).Put(5, 19); }},
      {"T length longer than 16", [](Bits& b) { b.Put(5, 2).Put(3, 7).Put(10, 0x3FF); }},
      {"C count past 510", [](Bits& b) { TableT(b).Put(9, 511); }},
      {"C one code outside the alphabet", [](Bits& b) { b.Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 510); }},
      {"C zero run past the count", [](Bits& b) { TableT(b).Put(9, 5).Put(1, 0).Put(9, 0); }},
      {"C code space overfull", [](Bits& b) { TableT(b).Put(9, 3).Put(3, 7); }},
      {"P count past 14", [](Bits& b) { TableC(TableT(b)).Put(4, 15); }},
      {"P one code outside the alphabet", [](Bits& b) { TableC(TableT(b)).Put(4, 0).Put(4, 14); }},
      {"P code space not full", [](Bits& b) { TableC(TableT(b)).Put(4, 2).Put(3, 1).Put(3, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bits b;
    b.Put(16, 1);
    c.tables(b);
    try {
      Decode(b.Bytes(), 100);
      ADD_FAILURE() << "no exception";
    } catch (const ELZHBadDecodeTable& e) {
      EXPECT_EQ(e.Message(), "Bad decode table in archive!");
    }
  }
}

TEST(Lh5Decoder, AcceptsTheHandMadeTables) {
  // The tables of the corrupt cases above, completed: two literal symbols
  // 0 and 1 with 1-bit codes, then the bits 0 1 1.
  Bits b;
  b.Put(16, 3);
  TableC(TableT(b)).Put(4, 0).Put(4, 0).Put(1, 0).Put(1, 1).Put(1, 1);
  EXPECT_EQ(Decode(b.Bytes(), 3), std::string("\0\1\1", 3));
}

TEST(Lh5Decoder, ZeroBitsAfterTheEndStopSoon) {
  // A block announcing 65535 symbols with 1-bit codes and nothing after the
  // tables: decoding must not run on over zero bits to the original size.
  Bits b;
  b.Put(16, 0xFFFF);
  TableC(TableT(b)).Put(4, 0).Put(4, 0);
  const std::string out = Decode(b.Bytes(), 1000000);
  EXPECT_LT(out.size(), 400u);
  EXPECT_EQ(out, std::string(out.size(), '\0'));
}

TEST(Lh5Decoder, BlockOfZeroSymbolsEndsTheStream) {
  // One block of 1000 'A', then a header of size 0 from the zero padding.
  EXPECT_EQ(Decode(FromHex("03e80000041000") + std::string(20, '\0'), 1 << 30), std::string(1000, 'A'));
  EXPECT_EQ(Decode(std::string(), 500), "");
}

TEST(Lh5Decoder, TruncatedInputEndsWithinTheOriginalSize) {
  const std::string input = Lh5TestMixed(200000);
  const std::string coded = Encode(input);
  for (size_t cut : {size_t{1}, size_t{5}, coded.size() / 3, coded.size() / 2, coded.size() - 1}) {
    SCOPED_TRACE(cut);
    try {
      const std::string out = Decode(coded.substr(0, cut), static_cast<int64_t>(input.size()));
      EXPECT_LE(out.size(), input.size());
      // What was decoded before the cut is right.
      const size_t sure = std::min(out.size(), cut / 2);
      EXPECT_EQ(out.substr(0, sure), input.substr(0, sure));
    } catch (const ELZHBadDecodeTable&) {
      // A cut inside a table header may leave it invalid.
    }
  }
}

}  // namespace
