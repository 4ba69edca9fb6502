// Deterministic inputs for the LH5 coder's tests and benchmark: HTML-like
// text, noise, and a mix of text and binary as a publication holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Pages of HTML-like text made of a fixed vocabulary, n bytes long.
std::string Lh5TestText(size_t n);
// n bytes of pseudo-random noise from the seed.
std::string Lh5TestNoise(size_t n, uint32_t seed);
// n bytes mixing text pages, noise (compressed images), runs, and tables of
// small integers (uncompressed bitmaps, fonts).
std::string Lh5TestMixed(size_t n);
