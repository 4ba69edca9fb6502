// The LZH coder (method 2): fixed vectors, round trips, interoperability with
// an independent -lh1- decoder, damaged input and the output budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_errors.h"
#include "archive/coder_run.h"
#include "lha_wrap.h"
#include "platform/core/stream.h"
#include "tests/support/test_rng.h"
#include "tests/support/temp_dir.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Encode(const std::string& plain, int32_t key = 0, int64_t budget = CoderRun::kMaxInt) {
  TMemoryStream src(plain);
  TMemoryStream dst;
  CoderRun::Options o;
  o.input_size = static_cast<int64_t>(plain.size());
  o.budget = budget;
  o.key = key;
  o.scramble_output = key != 0;
  CoderRun run(dst, src, o);
  LzhEncode(run);
  run.Finish();
  EXPECT_EQ(run.InputSum(), [&] {
    uint32_t sum = 0;
    for (unsigned char c : plain) sum += c;
    return sum;
  }());
  return dst.ToString();
}

struct Decoded {
  std::string bytes;
  int64_t reads_past_end = 0;
  int64_t source_position = 0;
};

Decoded Decode(const std::string& coded, int64_t original_size, int32_t key = 0) {
  TMemoryStream src(coded);
  TMemoryStream dst;
  CoderRun::Options o;
  o.expanding = true;
  o.input_size = static_cast<int64_t>(coded.size());
  o.key = key;
  o.scramble_input = key != 0;
  CoderRun run(dst, src, o);
  LzhDecode(run, original_size);
  run.Finish();
  return {dst.ToString(), run.ReadsPastEnd(), src.Position()};
}

std::string RandomBytes(size_t n, uint64_t seed) {
  Rng rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng.Next() & 0xFF);
  return s;
}

std::string HtmlText(size_t n, uint64_t seed) {
  static const char* words[] = {"the",  "publication", "page",  "archive", "index", "viewer", "of",
                                "and",  "with",        "table", "image",   "link",  "search", "a",
                                "font", "colour",      "to",    "is",      "in",    "chapter"};
  static const char* tags[] = {
      "<p>",   "</p>\r\n", "<b>",      "</b>", "<a href=\"page", "<br>\r\n", "<td align=\"left\">",
      "</td>", "<h2>",     "</h2>\r\n"};
  Rng rng(seed);
  std::string s;
  s.reserve(n + 64);
  while (s.size() < n) {
    uint32_t pick = rng.Below(10);
    if (pick < 2) {
      s += tags[rng.Below(10)];
      if (s.back() == 'e') s += std::to_string(rng.Below(300)) + ".htm\">";
    } else {
      s += words[rng.Below(20)];
      s += rng.Below(12) == 0 ? ". " : " ";
    }
  }
  s.resize(n);
  return s;
}

// Blocks of text, random bytes, small-alphabet noise and gradients.
std::string Mixed(size_t n, uint64_t seed) {
  Rng rng(seed);
  std::string s;
  s.reserve(n);
  while (s.size() < n) {
    size_t block = 4096 + rng.Below(60000);
    switch (rng.Below(4)) {
      case 0:
        s += HtmlText(block, rng.Next());
        break;
      case 1:
        s += RandomBytes(block, rng.Next());
        break;
      case 2:
        for (size_t i = 0; i < block; ++i) s += static_cast<char>(rng.Below(4) * 17);
        break;
      default:
        for (size_t i = 0; i < block; ++i) s += static_cast<char>((i / 7 + (i % 320) / 3) & 0xFF);
        break;
    }
  }
  s.resize(n);
  return s;
}

std::string AllByteValues() {
  std::string s;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) s += static_cast<char>(round % 2 ? 255 - b : b);
  }
  return s;
}

std::string Runs() {
  std::string s(100000, 'A');
  s += std::string(5000, '\0');
  s += std::string(61, ' ');
  s += "x";
  s += std::string(300, '\xFF');
  return s;
}

// 60 bytes and more repeated at a distance: the longest matches, including
// overlapping ones, and the farthest distance of the ring.
std::string LongMatches() {
  std::string unit = RandomBytes(61, 7);
  std::string s = unit + unit + unit.substr(0, 60) + RandomBytes(4096 - 181, 8) + unit + unit;
  return s;
}

// --- fixed vectors ---------------------------------------------------------

struct Vector {
  const char* coded_hex;
  std::string plain;
  const char* our_coded_hex;  // what our encoder makes of plain
};

TEST(LzhCoder, DecodesAndEncodesKnownVectors) {
  const Vector vectors[] = {
      // Four spaces as a match of 4 into the space-filled ring, then literals.
      // Another encoder took the match from 4 bytes back (distance field 3);
      // ours takes the nearest candidate on its search path, the space just
      // before (distance field 0). Both decode the same.
      {"8d01fd3e3f8c2fd8", "    hello", "8d007d3e3f8c2fd8"},
      // Literals, a match of the repeated "abc", literals, then three spaces
      // as a match into the ring's initial fill.
      {"f6fbbdf1e02f2797cd180e", "abcabcabcXYZ   ", "f6fbbdf1e02f2797cd180e"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.plain);
    for (const char* hex : {v.coded_hex, v.our_coded_hex}) {
      std::string coded = FromHex(hex);
      Decoded d = Decode(coded, static_cast<int64_t>(v.plain.size()));
      EXPECT_EQ(d.bytes, v.plain);
      EXPECT_EQ(d.source_position, static_cast<int64_t>(coded.size()));
    }
    EXPECT_EQ(ToHex(Encode(v.plain)), v.our_coded_hex);
  }
}

TEST(LzhCoder, EmptyInputCodesToNothingAndSizeZeroReadsNothing) {
  EXPECT_EQ(Encode(""), "");
  Decoded d = Decode("\x12\x34", 0);
  EXPECT_EQ(d.bytes, "");
  EXPECT_EQ(d.source_position, 0);
}

// --- round trips -----------------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::function<std::string()> make;
  double max_ratio;  // coded size / plain size must stay below this
};

std::vector<RoundTripCase> RoundTripCases() {
  return {
      {"one byte", [] { return std::string("Z"); }, 3.0},
      {"short unrepeated", [] { return std::string("Quick brown fox jumps"); }, 1.2},
      {"text 300 KB", [] { return HtmlText(300 * 1024, 1); }, 0.45},
      {"mixed 5 MB", [] { return Mixed(5 * 1024 * 1024, 2); }, 0.9},
      // Every byte a symbol: about one tree rebuild per 16K symbols.
      {"random 200 KB, many rebuilds", [] { return RandomBytes(200 * 1024, 3); }, 1.2},
      {"runs of equal bytes", Runs, 0.03},
      {"all byte values", AllByteValues, 0.6},
      {"longest matches", LongMatches, 1.0},
      // Strings in sorted order grow the match finder's trees into chains
      // that the search cuts short; the coding must stay exact through it.
      {"numbers in sorted order", [] {
         std::string s;
         for (int i = 0; s.size() < 600000; ++i) s += "k" + std::to_string(i) + ",";
         return s;
       }, 0.45},
  };
}

TEST(LzhCoder, RoundTrips) {
  for (const auto& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    std::string plain = c.make();
    std::string coded = Encode(plain);
    EXPECT_LT(static_cast<double>(coded.size()), c.max_ratio * static_cast<double>(plain.size()));
    Decoded d = Decode(coded, static_cast<int64_t>(plain.size()));
    EXPECT_TRUE(d.bytes == plain) << "decoded " << d.bytes.size() << " of " << plain.size() << " bytes";
    // A valid member is read exactly to its end.
    EXPECT_EQ(d.source_position, static_cast<int64_t>(coded.size()));
  }
}

TEST(LzhCoder, RoundTripsUnderKeyScrambling) {
  const int32_t key = 58206917;
  std::string plain = HtmlText(50000, 4);
  std::string plain_coded = Encode(plain);
  std::string coded = Encode(plain, key);
  ASSERT_EQ(coded.size(), plain_coded.size());
  EXPECT_NE(coded, plain_coded);
  EXPECT_EQ(Decode(coded, static_cast<int64_t>(plain.size()), key).bytes, plain);
}

// --- interoperability --------------------------------------------------------

TEST(LzhCoder, IndependentLh1DecoderExtractsOurCodedBytes) {
  if (RunCommand("command -v lha") != 0) GTEST_SKIP() << "lha (lhasa) is not installed";
  struct Input {
    const char* name;
    std::string plain;
  };
  const Input inputs[] = {
      {"hello.txt", "    hello"},     {"text.htm", HtmlText(300 * 1024, 5)}, {"mixed.bin", Mixed(1024 * 1024, 6)},
      {"runs.bin", Runs()},           {"bytes.bin", AllByteValues()},        {"random.bin", RandomBytes(100 * 1024, 9)},
      {"matches.bin", LongMatches()},
  };
  TestTempDir temp;
  std::string dir = temp.Path();
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.name);
    std::string archive = dir + "/" + in.name + ".lzh";
    WriteWholeFile(archive, WrapLhaLevel0("-lh1-", in.name, Encode(in.plain), in.plain));
    std::string out_dir = dir + "/out";
    RunCommand("rm -rf '" + out_dir + "' && mkdir '" + out_dir + "'");
    std::string log;
    EXPECT_EQ(RunCommand("lha xqfw='" + out_dir + "' '" + archive + "'", &log), 0) << log;
    EXPECT_TRUE(ReadWholeFile(out_dir + "/" + in.name) == in.plain);
    EXPECT_EQ(RunCommand("lha tq '" + archive + "'", &log), 0) << log;
  }
  RunCommand("rm -rf '" + dir + "'");
}

// --- damaged input -----------------------------------------------------------

TEST(LzhCoder, TruncatedDataStopsShortWithinOriginalSize) {
  std::string plain = HtmlText(200 * 1024, 10);
  std::string coded = Encode(plain);
  const int64_t size = static_cast<int64_t>(plain.size());
  for (size_t keep : {size_t{0}, size_t{1}, coded.size() / 3, coded.size() - 20}) {
    SCOPED_TRACE(keep);
    Decoded d = Decode(coded.substr(0, keep), size);
    EXPECT_LT(static_cast<int64_t>(d.bytes.size()), size);
    EXPECT_LE(d.reads_past_end, 17 + 8);
    // What was decoded before the cut is right; only the last few thousand
    // bytes may come from the zero bits after it.
    size_t good = d.bytes.size() > 8000 ? d.bytes.size() - 8000 : 0;
    EXPECT_TRUE(d.bytes.compare(0, good, plain, 0, good) == 0);
  }
}

TEST(LzhCoder, GarbageNeverWritesPastOriginalSize) {
  struct Case {
    const char* name;
    std::string coded;
    int64_t original_size;
  };
  const Case cases[] = {
      {"random, big size", RandomBytes(4096, 11), 1 << 20},
      {"random, small size", RandomBytes(4096, 12), 1000},
      {"all ones", std::string(2000, '\xFF'), 1 << 20},  // long match codes at the far end of the tree
      {"nothing at all", "", 1 << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.coded, c.original_size);
    EXPECT_LE(static_cast<int64_t>(d.bytes.size()), c.original_size);
    EXPECT_LE(d.reads_past_end, 17 + 8);
  }
  // A match that would run past the original size is cut at it.
  std::string coded = Encode(std::string(200, 'q'));
  EXPECT_EQ(Decode(coded, 130).bytes, std::string(130, 'q'));
}

// --- cancelling ----------------------------------------------------------------

// The progress handler cancels when the second input block is read: the
// encoder codes what it has read so far, the decoder stops short.
TEST(LzhCoder, CancelEndsTheInput) {
  std::string plain = HtmlText(40000, 15);
  auto cancel_after = [](int calls_before_cancel) {
    return [calls = 0, calls_before_cancel](int32_t& percentage) mutable {
      if (++calls > calls_before_cancel) percentage = -1;
    };
  };
  TMemoryStream src(plain);
  TMemoryStream dst;
  CoderRun::Options o;
  o.input_size = static_cast<int64_t>(plain.size());
  o.progress = cancel_after(1);
  CoderRun run(dst, src, o);
  LzhEncode(run);
  run.Finish();
  ASSERT_TRUE(run.Cancelled());
  const int64_t first_block = CoderRun::kBufferSize;
  EXPECT_EQ(Decode(dst.ToString(), first_block).bytes, plain.substr(0, first_block));

  std::string coded = Encode(plain);
  ASSERT_GT(coded.size(), size_t{CoderRun::kBufferSize});
  TMemoryStream csrc(coded);
  TMemoryStream out;
  CoderRun::Options d;
  d.expanding = true;
  d.input_size = static_cast<int64_t>(coded.size());
  d.progress = cancel_after(1);
  CoderRun drun(out, csrc, d);
  LzhDecode(drun, static_cast<int64_t>(plain.size()));
  drun.Finish();
  EXPECT_LT(out.Size(), static_cast<int64_t>(plain.size()));
  EXPECT_LE(drun.ReadsPastEnd(), 17 + 8);
}

// --- budget ------------------------------------------------------------------

TEST(LzhCoder, OutputPastTheBudgetRaisesUnableToCompress) {
  std::string random = RandomBytes(64 * 1024, 13);
  EXPECT_THROW(Encode(random, 0, static_cast<int64_t>(random.size())), EUnableToCompress);
  std::string text = HtmlText(64 * 1024, 14);
  std::string coded = Encode(text, 0, static_cast<int64_t>(text.size()));
  EXPECT_EQ(Decode(coded, static_cast<int64_t>(text.size())).bytes, text);
  // Exactly enough budget is accepted, one byte less is not.
  EXPECT_EQ(Encode(text, 0, static_cast<int64_t>(coded.size())), coded);
  EXPECT_THROW(Encode(text, 0, static_cast<int64_t>(coded.size()) - 1), EUnableToCompress);
}

}  // namespace
