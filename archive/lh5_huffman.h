// Huffman code lengths as the LH5 encoder sends them (at most 16 bits), shared
// with the tests that check the length limit.
#pragma once

#include <cstdint>

// Code lengths for the frequencies of n symbols, limited to 16 bits, filling
// the code space exactly. Returns the number of symbols used; with fewer than
// two, all lengths are 0 and *single is the one symbol (or 0).
int Lh5CodeLengths(const uint32_t* freq, int n, uint8_t* len, int* single);
