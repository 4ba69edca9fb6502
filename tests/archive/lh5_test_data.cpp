/*
 * Produces deterministic test inputs from a small xorshift generator with fixed or given seeds, so
 * every run sees the same bytes. Text is built from word and tag tables, noise from the
 * generator's top bytes, and tables from 16-bit values that drift slowly. The mixed input switches
 * between all kinds in segments. Text and noise of the same seed are prefixes of their longer
 * versions, because the draws repeat and only the cut point moves.
 */
#include "lh5_test_data.h"

#include <algorithm>

namespace {

class Random {
 public:
  // Adding 1 keeps seed 0 from giving a zero state, from which the shifts would only ever return
  // zero.
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // n must be non-zero; the modulo leaves a small bias, which does not matter for test data.
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_;
};

const char* const kWords[] = {
    "the",     "of",        "and",      "publication", "page",    "viewer",  "archive", "index",
    "chapter", "section",   "image",    "table",       "window",  "reader",  "search",  "keyword",
    "a",       "to",        "in",       "is",          "for",     "with",    "that",    "on",
    "font",    "colour",    "printing", "header",      "footer",  "link",    "sound",   "video",
    "catalog", "help",      "contents", "author",      "compile", "setting", "menu",    "toolbar",
    "first",   "following", "between",  "number",      "program", "members", "files",   "directory",
};
const char* const kTags[] = {"<p>", "</p>\r\n", "<b>", "</b>", "<i>", "</i>", "<br>\r\n", "<li>", "</li>\r\n",
                             "<td align=\"left\">", "</td>", "<a href=\"page", "<font face=\"Arial\" size=2>",
                             "</font>", "<h2>", "</h2>\r\n"};

// The fixed header comes before the loop, and the final resize cuts the output to exactly n bytes,
// even into the header when n is smaller than it; about 7 draws in 10 add a word, 2 a tag and 1 a
// page number.
void AppendText(std::string& s, size_t n, Random& r) {
  const size_t target = s.size() + n;
  s += "<html><head><title>Page</title></head>\r\n<body bgcolor=\"#FFFFFF\">\r\n";
  while (s.size() < target) {
    const uint32_t k = r.Below(10);
    if (k < 7) {
      s += kWords[r.Below(sizeof kWords / sizeof kWords[0])];
      s += ' ';
    } else if (k < 9) {
      s += kTags[r.Below(sizeof kTags / sizeof kTags[0])];
    } else {
      s += std::to_string(r.Below(2000));
      s += ".htm\">";
    }
  }
  s.resize(target);
}

void AppendNoise(std::string& s, size_t n, Random& r) {
  // Only the top 8 bits of each draw are used.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(r.Next() >> 24);
}

void AppendTable(std::string& s, size_t n, Random& r) {
  // Slowly varying 16-bit values, like pixel rows or glyph metrics.
  int v = static_cast<int>(r.Below(4096));
  // Each value is stored as two bytes, low byte first, and moves by -4 to +4 at each step, clamped
  // to 0..65535.
  for (size_t i = 0; i + 1 < n; i += 2) {
    v = std::clamp(v + static_cast<int>(r.Below(9)) - 4, 0, 65535);
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  // An odd n adds one zero byte, so exactly n bytes are appended.
  if (n % 2) s += '\0';
}

}  // namespace

std::string Lh5TestText(size_t n) {
  Random r(12345);
  std::string s;
  AppendText(s, n, r);
  return s;
}

std::string Lh5TestNoise(size_t n, uint32_t seed) {
  Random r(seed);
  std::string s;
  AppendNoise(s, n, r);
  return s;
}

std::string Lh5TestMixed(size_t n) {
  Random r(777);
  std::string s;
  s.reserve(n);
  while (s.size() < n) {
    const size_t left = n - s.size();
    // Segments are 2000 to 61999 bytes long, cut to what is left; noise and runs of one byte each
    // get 1 draw in 8, tables 2 and text 4.
    const size_t part = std::min<size_t>(left, 2000 + r.Below(60000));
    switch (r.Below(8)) {
      case 0: AppendNoise(s, part, r); break;
      case 1: s.append(part, static_cast<char>(r.Below(256))); break;
      case 2:
      case 3: AppendTable(s, part, r); break;
      default: AppendText(s, part, r); break;
    }
  }
  s.resize(n);
  return s;
}
