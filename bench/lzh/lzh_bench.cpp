// Times the LZH coder (method 2) on a deterministic corpus of HTML-like text
// and binary data (24 MB by default; the first argument gives megabytes) and
// prints encode and decode speed and the coded size ratio. Decoding is timed
// as the best of several runs. The decoded bytes are checked.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/coder_run.h"
#include "platform/core/stream.h"
#include "tests/support/test_rng.h"

namespace {

// Pages of tagged text over a vocabulary of made-up words with a skewed
// frequency, as in a book.
void AppendHtml(std::string& s, size_t n, Rng& rng) {
  static const char* syllables[] = {"ka", "re",  "mon", "ti",  "sa",  "lo", "ver", "du", "pa", "in",
                                    "es", "tor", "an",  "qui", "ble", "ma", "ro",  "ci", "na", "del"};
  static const char* tags[] = {"<p>",       "</p>\r\n", "<b>",
                               "</b>",      "<i>",      "</i>",
                               "<br>\r\n",  "</a>",     "<td valign=\"top\" align=\"left\">",
                               "</td>\r\n", "<li>",     "</li>\r\n"};
  // There are 2000 made-up words of one to three syllables, drawn once for each HTML block.
  std::string vocabulary[2000];
  for (auto& w : vocabulary) {
    int k = 1 + static_cast<int>(rng.Below(3));
    for (int i = 0; i < k; ++i) w += syllables[rng.Below(20)];
  }
  // end is fixed before the header is added, so the header counts toward n. The final resize trims
  // the overshoot of the last word, or even the header itself, so exactly n bytes are appended.
  size_t end = s.size() + n;
  s += "<html>\r\n<head><title>Chapter</title></head>\r\n<body bgcolor=\"#FFFFFF\">\r\n";
  while (s.size() < end) {
    // pick is 0 for a tag and 1 for a link, so 14 draws in 16 give a word.
    uint32_t pick = rng.Below(16);
    if (pick == 0) {
      s += tags[rng.Below(12)];
    } else if (pick == 1) {
      s += "<a href=\"chapter" + std::to_string(rng.Below(120)) + ".htm#s" + std::to_string(rng.Below(40)) + "\">";
    } else {
      uint32_t a = rng.Below(2000);
      uint32_t b = rng.Below(2000);
      // The smaller of two draws leans toward low numbers, and squaring it over 2000 leans
      // further. For example, 100 gives 100 * 100 / 2000 = 5, while 1999 gives 1998, so the index
      // stays within the 2000 words and the first ones are by far the most common.
      s += vocabulary[std::min(a, b) * std::min(a, b) / 2000];
      // One word in 14 ends a sentence with a full stop and CRLF.
      s += rng.Below(14) == 0 ? ".\r\n" : " ";
    }
  }
  s.resize(end);
}

void AppendBinary(std::string& s, size_t n, Rng& rng) {
  size_t end = s.size() + n;
  switch (rng.Below(3)) {
    case 0:  // already compressed (JPEG-like): no redundancy
      while (s.size() < end) s += static_cast<char>(rng.Next() & 0xFF);
      break;
    case 1: {  // bitmap rows: smooth gradients with a little noise
      // Rows are 320 to 719 bytes wide. The value rises slowly along x and y, plus noise from 0 to
      // 2.
      int width = 320 + static_cast<int>(rng.Below(400));
      for (size_t i = 0; s.size() < end; ++i) {
        int x = static_cast<int>(i % static_cast<size_t>(width));
        int y = static_cast<int>(i / static_cast<size_t>(width));
        s += static_cast<char>((x / 5 + y / 3 + static_cast<int>(rng.Below(3))) & 0xFF);
      }
      break;
    }
    default:  // program-like: small integers, zeros, repeated records
      while (s.size() < end) {
        // op 0 to 2 gives a run of 4 to 15 zeros. op 3 to 5 gives four bytes below 16. op 6 and 7
        // give four fully random bytes.
        uint32_t op = rng.Below(8);
        if (op < 3) {
          s.append(4 + rng.Below(12), '\0');
        } else {
          for (int i = 0; i < 4; ++i) s += static_cast<char>(rng.Below(op < 6 ? 16 : 256));
        }
      }
      break;
  }
  s.resize(end);
}

std::string Corpus(size_t bytes) {
  // The fixed seed makes the corpus identical on every run.
  Rng rng(20261212);
  std::string s;
  s.reserve(bytes + 1024);
  while (s.size() < bytes) {
    // Blocks are 64 KB to 64 KB + 512 KB - 1, capped by what remains, so the last block ends
    // exactly at the requested size. About one block in three is binary.
    size_t block = std::min(bytes - s.size(), size_t{64 * 1024} + rng.Below(512 * 1024));
    if (rng.Below(3) == 0) {
      AppendBinary(s, block, rng);
    } else {
      AppendHtml(s, block, rng);
    }
  }
  return s;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  size_t mb = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 24;
  std::string plain = Corpus(mb * 1024 * 1024);
  const double size_mb = static_cast<double>(plain.size()) / (1024.0 * 1024.0);

  std::string coded;
  double encode_s;
  {
    TMemoryStream src(plain);
    TMemoryStream dst;
    CoderRun::Options o;
    o.input_size = static_cast<int64_t>(plain.size());
    // The timer starts before CoderRun is built, so setting up the coder is timed too. Copying the
    // result out with ToString comes after the timer stops.
    auto t0 = std::chrono::steady_clock::now();
    CoderRun run(dst, src, o);
    LzhEncode(run);
    run.Finish();
    encode_s = Seconds(t0, std::chrono::steady_clock::now());
    coded = dst.ToString();
  }

  double best_decode = 1e30;
  for (int round = 0; round < 3; ++round) {
    TMemoryStream src(coded);
    TMemoryStream dst;
    // The output stream is set to the full plain size and rewound before the timer starts, so the
    // timed decode writes into a stream that already has that size.
    dst.SetSize(static_cast<int64_t>(plain.size()));
    dst.SetPosition(0);
    CoderRun::Options o;
    o.expanding = true;
    o.input_size = static_cast<int64_t>(coded.size());
    auto t0 = std::chrono::steady_clock::now();
    CoderRun run(dst, src, o);
    LzhDecode(run, static_cast<int64_t>(plain.size()));
    run.Finish();
    best_decode = std::min(best_decode, Seconds(t0, std::chrono::steady_clock::now()));
    // The comparison is made after the timer stops. Any round that differs ends the program with
    // status 1, before anything is printed.
    if (dst.ToString() != plain) {
      std::fprintf(stderr, "decoded data differ\n");
      return 1;
    }
  }

  std::printf("corpus        %.1f MB (HTML-like text and binary)\n", size_mb);
  std::printf("coded         %.1f MB, ratio %.1f%%\n", static_cast<double>(coded.size()) / (1024.0 * 1024.0),
              100.0 * static_cast<double>(coded.size()) / static_cast<double>(plain.size()));
  // Speeds divide sizes in units of 1024 x 1024 bytes by seconds. The encode figure comes from one
  // run, while decode is the best of three.
  std::printf("LZH encode    %.1f MB/s\n", size_mb / encode_s);
  std::printf("LZH decode    %.1f MB/s (best of 3)\n", size_mb / best_decode);
  return 0;
}
