// Raw deflate data (RFC 1951), as zip files hold their parts, decoded within
// a bound of output: what the look-at rule reads of an office package (its
// list of content types, the first bytes of each part, an embedded package
// whole). The input is untrusted: every code, length and distance is
// checked, and no more than max_out bytes are ever written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TInflateResult {
  Done,     // the last block ended; out holds everything
  Stopped,  // max_out bytes were written before the end
  Bad,      // not deflate data, or it ends early
};

// Appends what in decodes to out, at most max_out bytes.
TInflateResult Inflate(std::string_view in, std::string& out, size_t max_out);
