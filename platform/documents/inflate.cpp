/*
 * Decodes raw deflate blocks one after another until the block marked last, appending bytes to a
 * caller's string. Bits feeds every reader, least significant bit first. Stored blocks copy bytes,
 * while fixed and dynamic blocks build canonical Huffman codes with Construct and decode them with
 * Decode inside Codes. Any fault or the output bound throws TStop from deep inside a block, and
 * Run turns it into the result; the bytes written before that point stay in out.
 */
#include "platform/documents/inflate.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kMaxBits = 15;
constexpr int kMaxLengthCodes = 286, kMaxDistanceCodes = 30;
constexpr int kFixedLengthCodes = 288;

// Thrown to leave any depth of decoding at once; only Run catches it.
struct TStop {
  TInflateResult result;
};

// A canonical Huffman code: how many codes each length has, and the
// symbols in code order.
struct THuffman {
  std::array<uint16_t, kMaxBits + 1> count{};
  // Sized for the largest alphabet, the 288 fixed literal and length codes.
  std::array<uint16_t, kFixedLengthCodes> symbol{};
};

class TInflater {
 public:
  TInflater(std::string_view in, std::string& out, size_t max_out) : in_(in), out_(out), left_(max_out) {}

  TInflateResult Run() {
    try {
      bool last = false;
      while (!last) {
        last = Bits(1) != 0;
        switch (Bits(2)) {
          case 0: Stored(); break;
          case 1: Fixed(); break;
          case 2: Dynamic(); break;
          default: throw TStop{TInflateResult::Bad};
        }
      }
      return TInflateResult::Done;
    } catch (const TStop& stop) {
      return stop.result;
    }
  }

 private:
  // Leftover bits wait in bit_buffer_. With need 3, an empty buffer and the byte 0xB5, it returns
  // 5 and keeps 0x16 as 5 bits. A need of 0 reads nothing and returns 0.
  uint32_t Bits(int need) {
    uint32_t value = bit_buffer_;
    while (bit_count_ < need) {
      if (at_ >= in_.size()) throw TStop{TInflateResult::Bad};
      value |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_++])) << bit_count_;
      bit_count_ += 8;
    }
    bit_buffer_ = value >> need;
    bit_count_ -= need;
    return value & ((1u << need) - 1);
  }

  void Put(char c) {
    // The bytes already written stay in out; the result tells the caller that more would have
    // followed.
    if (left_ == 0) throw TStop{TInflateResult::Stopped};
    out_.push_back(c);
    --left_;
  }

  void Stored() {
    // A stored block begins on a byte boundary, so the rest of the current byte is dropped.
    bit_buffer_ = 0;
    bit_count_ = 0;
    if (at_ + 4 > in_.size()) throw TStop{TInflateResult::Bad};
    const uint32_t length = static_cast<unsigned char>(in_[at_]) | (static_cast<unsigned char>(in_[at_ + 1]) << 8);
    const uint32_t check =
        static_cast<unsigned char>(in_[at_ + 2]) | (static_cast<unsigned char>(in_[at_ + 3]) << 8);
    at_ += 4;
    // The second field must be the ones' complement of the length: a length of 5 needs 0xFFFA.
    if (length != (~check & 0xFFFF)) throw TStop{TInflateResult::Bad};
    // Byte by byte, as the codes: the bound may be reached before the
    // input ends inside the block.
    for (uint32_t i = 0; i < length; ++i) {
      if (at_ >= in_.size()) throw TStop{TInflateResult::Bad};
      Put(in_[at_++]);
    }
  }

  // The symbol of the next code.
  int Decode(const THuffman& h) {
    // first is the first code of the current length and index the count of symbols with shorter
    // codes. Take lengths 2, 1, 3 and 3 for symbols A to D, which give B=0, A=10, C=110 and D=111.
    // Decoding the bits 1, 1, 0 yields index 2 and first 6 at length 3, and code 6 selects
    // symbol[2], which is C.
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxBits; ++length) {
      code |= static_cast<int>(Bits(1));
      const int count = h.count[static_cast<size_t>(length)];
      if (code - count < first) return h.symbol[static_cast<size_t>(index + (code - first))];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    throw TStop{TInflateResult::Bad};
  }

  // Makes the code of the lengths; false when they over-subscribe it, or
  // leave it incomplete where a complete code is needed.
  static bool Construct(THuffman& h, const uint16_t* lengths, int n, bool complete) {
    h.count.fill(0);
    for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
    if (h.count[0] == n) return !complete;
    // left counts the codes still free at each length; going below zero means over-subscribed. The
    // fixed distance code's 30 five-bit lengths leave 2 free, which is why it is built with
    // complete false.
    int left = 1;
    for (int length = 1; length <= kMaxBits; ++length) {
      left <<= 1;
      left -= h.count[static_cast<size_t>(length)];
      if (left < 0) return false;
    }
    // offsets[len] is where the symbols of that length begin in symbol, so symbols of one length
    // keep their numeric order.
    std::array<uint16_t, kMaxBits + 1> offsets{};
    for (int length = 1; length < kMaxBits; ++length)
      offsets[static_cast<size_t>(length + 1)] =
          static_cast<uint16_t>(offsets[static_cast<size_t>(length)] + h.count[static_cast<size_t>(length)]);
    for (int s = 0; s < n; ++s)
      if (lengths[s] != 0) h.symbol[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    return !complete || left == 0;
  }

  void Codes(const THuffman& lengths, const THuffman& distances) {
    static constexpr uint16_t kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint16_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr uint16_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int symbol = Decode(lengths);
      if (symbol < 256) {
        Put(static_cast<char>(symbol));
        continue;
      }
      if (symbol == 256) return;
      symbol -= 257;
      // Symbols 286 and 287 exist only in the fixed code, and none is valid here.
      if (symbol >= 29) throw TStop{TInflateResult::Bad};
      // The symbol indexes a base and a count of extra bits: symbol 265 is index 8, base 11 with
      // one extra bit, giving lengths 11 or 12.
      const size_t length = kBase[symbol] + Bits(kExtra[symbol]);
      const int d = Decode(distances);
      if (d >= 30) throw TStop{TInflateResult::Bad};
      const size_t distance = kDistanceBase[d] + Bits(kDistanceExtra[d]);
      // Only bytes this call wrote can be referred back to, not what out held before.
      if (distance > out_.size() - start_) throw TStop{TInflateResult::Bad};
      // Copying one byte at a time lets the copy overlap itself: distance 1 with length 4 repeats
      // the last byte four times.
      for (size_t i = 0; i < length; ++i) Put(out_[out_.size() - distance]);
    }
  }

  void Fixed() {
    // Built once and shared by every call.
    static const auto codes = [] {
      std::array<THuffman, 2> h;
      uint16_t lengths[kFixedLengthCodes];
      int s = 0;
      for (; s < 144; ++s) lengths[s] = 8;
      for (; s < 256; ++s) lengths[s] = 9;
      for (; s < 280; ++s) lengths[s] = 7;
      for (; s < kFixedLengthCodes; ++s) lengths[s] = 8;
      Construct(h[0], lengths, kFixedLengthCodes, false);
      for (s = 0; s < kMaxDistanceCodes; ++s) lengths[s] = 5;
      Construct(h[1], lengths, kMaxDistanceCodes, false);
      return h;
    }();
    Codes(codes[0], codes[1]);
  }

  void Dynamic() {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = static_cast<int>(Bits(5)) + 257, ndist = static_cast<int>(Bits(5)) + 1;
    const int ncode = static_cast<int>(Bits(4)) + 4;
    if (nlen > kMaxLengthCodes || ndist > kMaxDistanceCodes) throw TStop{TInflateResult::Bad};
    uint16_t lengths[kMaxLengthCodes + kMaxDistanceCodes] = {};
    // Code length codes that are not sent stay 0.
    for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<uint16_t>(Bits(3));
    THuffman code_lengths, literal, distance;
    if (!Construct(code_lengths, lengths, 19, true)) throw TStop{TInflateResult::Bad};
    for (int i = 0; i < nlen + ndist;) {
      int symbol = Decode(code_lengths);
      if (symbol < 16) {
        lengths[i++] = static_cast<uint16_t>(symbol);
        continue;
      }
      uint16_t repeated = 0;
      int times;
      if (symbol == 16) {
        // A repeat of the previous length needs a previous one.
        if (i == 0) throw TStop{TInflateResult::Bad};
        repeated = lengths[i - 1];
        times = 3 + static_cast<int>(Bits(2));
      } else if (symbol == 17) {
        times = 3 + static_cast<int>(Bits(3));
      } else {
        times = 11 + static_cast<int>(Bits(7));
      }
      // Repeats may run from the literal lengths into the distance lengths, but never past both.
      if (i + times > nlen + ndist) throw TStop{TInflateResult::Bad};
      while (times-- > 0) lengths[i++] = repeated;
    }
    if (lengths[256] == 0) throw TStop{TInflateResult::Bad};  // no end-of-block code
    // Incomplete codes are taken (a coder may send one of a single code);
    // a code they leave out is refused when it comes (Decode).
    if (!Construct(literal, lengths, nlen, false) || !Construct(distance, lengths + nlen, ndist, false))
      throw TStop{TInflateResult::Bad};
    Codes(literal, distance);
  }

  std::string_view in_;
  size_t at_ = 0;
  uint32_t bit_buffer_ = 0;
  int bit_count_ = 0;
  std::string& out_;
  // Must stay declared after out_, which it reads during construction.
  const size_t start_ = out_.size();
  size_t left_;
};

}  // namespace

TInflateResult Inflate(std::string_view in, std::string& out, size_t max_out) {
  // On Stopped or Bad, out keeps whatever was appended before the stop.
  return TInflater(in, out, max_out).Run();
}
