// LH5 coding (method 4, "LH5"): the -lh5- method of LHA archives.
//
// Format. The coded bytes of a member are one bit stream, most significant
// bit first, with no header of its own. It is LZ77 over an 8192-byte window
// (the decoder's window starts filled with spaces, 0x20) with matches of 3 to
// 256 bytes, coded with static Huffman codes that are sent per block. A block
// is:
//   - 16 bits: the number of symbols in the block (never 0 in a valid stream);
//   - the T table: the code lengths of the 19-symbol code-length alphabet;
//   - the C table: the code lengths of the 510-symbol character/length
//     alphabet (0..255 literal bytes, 256..509 match lengths 3..256, length =
//     symbol - 253), each coded with the T code;
//   - the P table: the code lengths of the 14 distance classes;
//   - the symbols: a C code each; a match symbol is followed by a P code j
//     and j - 1 extra bits: distance 0 for j = 0, else 2^(j-1) + the extra
//     bits. A match copies from (current position - distance - 1) mod 8192.
// T and P tables: a count n (5 bits for T, 4 for P). n = 0 means a code of
// one symbol with zero bits: the symbol follows in the same width. Otherwise
// n lengths follow, each as 3 bits v, and v = 7 is extended by one for every
// following 1 bit (the run ends with a 0 bit). In the T table a 2-bit count of
// zero lengths follows the third length. C table: a 9-bit count n; n = 0 means
// one symbol with zero bits, given in the next 9 bits. Otherwise T symbols
// follow until n lengths are set: 0 is one zero length, 1 is 3 + (4 bits)
// zero lengths, 2 is 20 + (9 bits) zero lengths, t >= 3 is the length t - 2.
// Lengths past n are zero. Codes are canonical: for each length from 1 to 16
// the codes are consecutive numbers in increasing symbol order, following on
// from the codes of the shorter lengths; codes are at most 16 bits, and a
// table of two or more codes must fill the code space exactly.
//
// The decoder checks every table fully (counts within the alphabets, one-code
// symbols inside them, length runs bounded, code space exactly full) and
// raises ELZHBadDecodeTable otherwise. It never writes more than the
// original size (the last match is clipped), stops a few bytes after the
// coded input runs out, and treats a block of 0 symbols as the end of the
// stream, so its work is bounded on any input.
//
// The encoder finds matches with hash chains over the last 8192 bytes, picks
// them with one step of lazy evaluation, and sends a block every 16K symbols
// with Huffman codes limited to 16 bits.
#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>
#include <vector>

#include "archive/archive_errors.h"
#include "archive/coder_run.h"
#include "archive/lh5_huffman.h"

namespace {

constexpr int kDicBits = 13;
constexpr int kDicSize = 1 << kDicBits;  // 8192
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int kNC = 256 + kMaxMatch - kThreshold + 1;  // 510
constexpr int kNP = kDicBits + 1;                       // 14
constexpr int kNT = 19;
constexpr int kCBit = 9;
constexpr int kTBit = 5;
constexpr int kPBit = 4;
constexpr int kTSpecial = 3;  // the T table's zero-run count follows this many lengths
constexpr int kMaxCodeLen = 16;

// Canonical codes for the lengths (0 = unused). False when the lengths do not
// fill the 16-bit code space exactly.
bool CanonicalCodes(const uint8_t* len, int n, uint16_t* code) {
  uint32_t count[kMaxCodeLen + 2] = {};
  for (int i = 0; i < n; ++i) count[len[i]]++;
  uint32_t space = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) space += count[l] << (kMaxCodeLen - l);
  if (space != (1u << kMaxCodeLen)) return false;
  uint32_t next[kMaxCodeLen + 2];
  next[1] = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) next[l + 1] = (next[l] + count[l]) << 1;
  for (int i = 0; i < n; ++i) {
    if (len[i] != 0) code[i] = static_cast<uint16_t>(next[len[i]]++);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Decoding

// A look-up table for one canonical code: the top root_bits bits of the bit
// window index the root; codes longer than that continue through a subtable
// indexed by the next 16 - root_bits bits. An entry holds the symbol in bits
// 0..15 and the code length in bits 16..23, or, with kLink set, the
// subtable's offset in bits 0..15.
class DecodeTable {
 public:
  static constexpr uint32_t kLink = 0x80000000u;

  DecodeTable(int alphabet, int root_bits)
      : alphabet_(alphabet),
        root_bits_(root_bits),
        entries_((size_t{1} << root_bits) + static_cast<size_t>(alphabet) * (size_t{1} << (16 - root_bits))) {}

  // A code of one symbol with zero bits.
  void SetSingle(int symbol) {
    std::fill(entries_.begin(), entries_.begin() + (1 << root_bits_), static_cast<uint32_t>(symbol));
  }

  void Build(const uint8_t* len) {
    uint16_t code[kNC];
    if (!CanonicalCodes(len, alphabet_, code)) throw ELZHBadDecodeTable();
    const int sub_bits = 16 - root_bits_;
    uint32_t* root = entries_.data();
    std::fill(root, root + (1 << root_bits_), 0u);  // clear links of the last block
    uint32_t next_sub = 1u << root_bits_;
    for (int s = 0; s < alphabet_; ++s) {
      const int l = len[s];
      if (l == 0) continue;
      const uint32_t leaf = static_cast<uint32_t>(s) | (static_cast<uint32_t>(l) << 16);
      if (l <= root_bits_) {
        const uint32_t first = static_cast<uint32_t>(code[s]) << (root_bits_ - l);
        std::fill(root + first, root + first + (1u << (root_bits_ - l)), leaf);
        continue;
      }
      // Codes of one prefix need not be consecutive in symbol order, so a
      // prefix met again reuses its subtable.
      const uint32_t prefix = code[s] >> (l - root_bits_);
      if (!(root[prefix] & kLink)) {
        root[prefix] = kLink | next_sub;
        next_sub += 1u << sub_bits;
      }
      uint32_t* sub = entries_.data() + (root[prefix] & 0xFFFF);
      const uint32_t low = code[s] & ((1u << (l - root_bits_)) - 1);
      const uint32_t first = low << (16 - l);
      std::fill(sub + first, sub + first + (1u << (16 - l)), leaf);
    }
  }

  const uint32_t* Entries() const { return entries_.data(); }
  int RootBits() const { return root_bits_; }

 private:
  int alphabet_;
  int root_bits_;
  std::vector<uint32_t> entries_;
};

class Lh5Decoder {
 public:
  Lh5Decoder(CoderRun& run, int64_t original_size)
      : run_(run),
        left_(original_size),
        window_(kWindowBytes),
        c_table_(kNC, kCRootBits),
        p_table_(kNP, kPTRootBits),
        t_table_(kNT, kPTRootBits) {}

  void Run() {
    std::memset(window_.data(), 0x20, kDicSize);
    pos_ = kDicSize;
    Refill();
    while (left_ > 0 && !exhausted_) {
      if (block_left_ == 0 && !ReadBlockHeader()) break;
      DecodeSymbols();
    }
    Flush();
    // A valid stream has been read to its end now; take any bytes left over
    // so that the source stands after the member's coded data.
    if (!exhausted_) {
      do run_.ReadCodedByte();
      while (!run_.End());
    }
  }

 private:
  static constexpr int kCRootBits = 12;
  static constexpr int kPTRootBits = 8;
  // Output is collected in one buffer behind the 8192 bytes of history;
  // when it passes kFlushAt it goes out and the history moves to the front.
  static constexpr size_t kFlushAt = kDicSize + (1 << 16);
  static constexpr size_t kWindowBytes = kFlushAt + kMaxMatch + 16;
  // Zero bytes read after the end of the coded input before decoding stops.
  static constexpr int64_t kMaxReadsPastEnd = 16;

  // Tops the bit window up to at least 57 bits; bytes after the end of the
  // input read as zero. Works on the caller's copies of the window so that
  // the hot loop keeps them in registers.
  void Refill(uint64_t& bits, int& count) {
    while (count <= 56) {
      uint8_t b = run_.ReadCodedByte();
      if (run_.End()) {
        b = 0;
        if (run_.ReadsPastEnd() > kMaxReadsPastEnd) exhausted_ = true;
      }
      bits |= static_cast<uint64_t>(b) << (56 - count);
      count += 8;
    }
  }
  void Refill() { Refill(bits_, bit_count_); }

  uint32_t GetBits(int n) {
    if (n == 0) return 0;
    if (bit_count_ < n) Refill();
    const uint32_t v = static_cast<uint32_t>(bits_ >> (64 - n));
    bits_ <<= n;
    bit_count_ -= n;
    return v;
  }

  int DecodeWith(const DecodeTable& table) {
    if (bit_count_ < 16) Refill();
    const uint32_t* t = table.Entries();
    const int root = table.RootBits();
    uint32_t e = t[bits_ >> (64 - root)];
    if (e & DecodeTable::kLink) e = t[(e & 0xFFFF) + ((bits_ >> 48) & ((1u << (16 - root)) - 1))];
    const int l = (e >> 16) & 0xFF;
    bits_ <<= l;
    bit_count_ -= l;
    return static_cast<int>(e & 0xFFFF);
  }

  // False when the stream ends here (a block of 0 symbols, or no input).
  bool ReadBlockHeader() {
    block_left_ = GetBits(16);
    if (block_left_ == 0 || exhausted_) return false;
    ReadPtLengths(kNT, kTBit, kTSpecial, t_table_);
    ReadCLengths();
    ReadPtLengths(kNP, kPBit, -1, p_table_);
    return !exhausted_;
  }

  // The T or P table: nn entries, a count of nbit bits, and the zero-run
  // count after the special'th length (T only).
  void ReadPtLengths(int nn, int nbit, int special, DecodeTable& table) {
    const int n = static_cast<int>(GetBits(nbit));
    if (n == 0) {
      const int c = static_cast<int>(GetBits(nbit));
      if (c >= nn) throw ELZHBadDecodeTable();
      table.SetSingle(c);
      return;
    }
    if (n > nn) throw ELZHBadDecodeTable();
    uint8_t len[kNT] = {};
    int i = 0;
    while (i < n) {
      int v = static_cast<int>(GetBits(3));
      if (v == 7) {
        while (GetBits(1) == 1) {
          if (++v > kMaxCodeLen) throw ELZHBadDecodeTable();
        }
      }
      len[i++] = static_cast<uint8_t>(v);
      if (i == special) {
        const int z = static_cast<int>(GetBits(2));
        if (i + z > nn) throw ELZHBadDecodeTable();
        i += z;  // those lengths stay 0
      }
    }
    table.Build(len);
  }

  void ReadCLengths() {
    const int n = static_cast<int>(GetBits(kCBit));
    if (n == 0) {
      const int c = static_cast<int>(GetBits(kCBit));
      if (c >= kNC) throw ELZHBadDecodeTable();
      c_table_.SetSingle(c);
      return;
    }
    if (n > kNC) throw ELZHBadDecodeTable();
    uint8_t len[kNC] = {};
    int i = 0;
    while (i < n) {
      const int t = DecodeWith(t_table_);
      if (t >= 3) {
        len[i++] = static_cast<uint8_t>(t - 2);
        continue;
      }
      int zeros = 1;
      if (t == 1) zeros = static_cast<int>(GetBits(4)) + 3;
      if (t == 2) zeros = static_cast<int>(GetBits(kCBit)) + 20;
      if (i + zeros > n) throw ELZHBadDecodeTable();
      i += zeros;
    }
    c_table_.Build(len);
  }

  void Flush() {
    if (pos_ > static_cast<size_t>(kDicSize)) {
      run_.WriteCodedBytes(window_.data() + kDicSize, static_cast<int64_t>(pos_ - kDicSize));
      std::memmove(window_.data(), window_.data() + pos_ - kDicSize, kDicSize);
      pos_ = kDicSize;
    }
  }

  // Decodes symbols of the current block until it, the output or the input
  // ends. The bit window, position and counts live in locals here: output
  // stores go through a byte pointer and would otherwise force members back
  // to memory on every byte.
  void DecodeSymbols() {
    uint64_t bits = bits_;
    int count = bit_count_;
    size_t pos = pos_;
    uint32_t block_left = block_left_;
    int64_t left = left_;
    uint8_t* w = window_.data();
    const uint32_t* ct = c_table_.Entries();
    const uint32_t* pt = p_table_.Entries();
    while (block_left > 0 && left > 0) {
      if (pos >= kFlushAt) {
        pos_ = pos;
        Flush();
        pos = pos_;
      }
      if (count < 44) {  // a C code, a P code and 12 extra bits at most
        Refill(bits, count);
        if (exhausted_) break;
      }
      uint32_t e = ct[bits >> (64 - kCRootBits)];
      if (e & DecodeTable::kLink) e = ct[(e & 0xFFFF) + ((bits >> 48) & 0xF)];
      int l = (e >> 16) & 0xFF;
      bits <<= l;
      count -= l;
      const uint32_t c = e & 0xFFFF;
      --block_left;
      if (c < 256) {
        w[pos++] = static_cast<uint8_t>(c);
        --left;
        continue;
      }
      e = pt[bits >> (64 - kPTRootBits)];
      if (e & DecodeTable::kLink) e = pt[(e & 0xFFFF) + ((bits >> 48) & 0xFF)];
      l = (e >> 16) & 0xFF;
      bits <<= l;
      count -= l;
      const uint32_t j = e & 0xFFFF;
      uint32_t distance = j;
      if (j > 1) {
        const int extra = static_cast<int>(j) - 1;
        distance = (1u << extra) | static_cast<uint32_t>(bits >> (64 - extra));
        bits <<= extra;
        count -= extra;
      }
      uint32_t length = c - (256 - kThreshold);
      if (length > left) length = static_cast<uint32_t>(left);
      left -= length;
      CopyMatch(w, pos, distance, length);
      pos += length;
    }
    bits_ = bits;
    bit_count_ = count;
    pos_ = pos;
    block_left_ = block_left;
    left_ = left;
  }

  static void CopyMatch(uint8_t* w, size_t pos, uint32_t distance, uint32_t length) {
    const uint8_t* src = w + pos - distance - 1;
    uint8_t* dst = w + pos;
    if (distance + 1 >= 8) {
      // Each 8-byte step reads only bytes already final; it may write up to
      // 7 bytes past the match, into the buffer's slack.
      for (uint32_t k = 0; k < length; k += 8) std::memcpy(dst + k, src + k, 8);
    } else if (distance == 0) {
      std::memset(dst, *src, length);
    } else {
      for (uint32_t k = 0; k < length; ++k) dst[k] = src[k];
    }
  }

  CoderRun& run_;
  int64_t left_;  // bytes still to produce
  std::vector<uint8_t> window_;
  size_t pos_ = kDicSize;
  uint64_t bits_ = 0;  // bit window, next bit at the top
  int bit_count_ = 0;
  bool exhausted_ = false;
  uint32_t block_left_ = 0;
  DecodeTable c_table_;
  DecodeTable p_table_;
  DecodeTable t_table_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Encoding

int Lh5CodeLengths(const uint32_t* freq, int n, uint8_t* len, int* single) {
  std::fill(len, len + n, 0);
  std::vector<int> used;
  for (int i = 0; i < n; ++i) {
    if (freq[i] != 0) used.push_back(i);
  }
  *single = used.empty() ? 0 : used[0];
  if (used.size() < 2) return static_cast<int>(used.size());

  // Build the tree: leaves 0..m-1, inner nodes after them.
  const int m = static_cast<int>(used.size());
  std::vector<uint64_t> weight(2 * m);
  std::vector<int> parent(2 * m, -1);
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  for (int k = 0; k < m; ++k) {
    weight[k] = freq[used[k]];
    heap.push({weight[k], k});
  }
  int next = m;
  while (heap.size() > 1) {
    const Item a = heap.top();
    heap.pop();
    const Item b = heap.top();
    heap.pop();
    weight[next] = a.first + b.first;
    parent[a.second] = parent[b.second] = next;
    heap.push({weight[next], next});
    ++next;
  }
  std::vector<int> depth(next, 0);
  uint32_t count[kMaxCodeLen + 1] = {};
  for (int k = next - 2; k >= 0; --k) depth[k] = depth[parent[k]] + 1;
  for (int k = 0; k < m; ++k) count[std::min(depth[k], kMaxCodeLen)]++;

  // Too-long codes were cut to 16 bits, which overfills the code space: move
  // codes down from shorter lengths until it is exactly full.
  uint32_t space = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) space += count[l] << (kMaxCodeLen - l);
  while (space > (1u << kMaxCodeLen)) {
    count[kMaxCodeLen]--;
    for (int l = kMaxCodeLen - 1; l > 0; --l) {
      if (count[l] != 0) {
        count[l]--;
        count[l + 1] += 2;
        break;
      }
    }
    --space;
  }

  // The most frequent symbols get the shortest codes.
  std::vector<int> order(used);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] > freq[b]; });
  int k = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) {
    for (uint32_t c = 0; c < count[l]; ++c) len[order[k++]] = static_cast<uint8_t>(l);
  }
  return m;
}

namespace {

int BitLength(uint32_t v) { return v == 0 ? 0 : 32 - __builtin_clz(v); }

class Lh5Encoder {
 public:
  explicit Lh5Encoder(CoderRun& run)
      : run_(run),
        text_(kTextBytes + 16, 0),
        head_(kHashSize, kNil),
        prev_(kPrevSize, kNil),
        sym_c_(kBlockSymbols),
        sym_d_(kBlockSymbols) {}

  void Run() {
    Fill();
    if (end_ == 0) return;  // empty input: no output at all
    Parse();
    SendBlock();
    FlushBits();
  }

 private:
  static constexpr int kHashBits = 15;
  static constexpr int kHashSize = 1 << kHashBits;
  static constexpr int kPrevSize = 2 * kDicSize;  // no aliasing within the window
  static constexpr int kNil = -1;
  static constexpr int kChunk = 1 << 16;
  static constexpr int kTextBytes = kDicSize + kChunk + 2 * kMaxMatch;
  static constexpr int kBlockSymbols = 16 * 1024;
  static constexpr int kMaxChain = 96;
  static constexpr int kGoodLength = 8;   // a match this long shortens the lazy search
  static constexpr int kLazyLength = 16;  // a match this long is taken without a lazy search
  static constexpr int kTooFar = 4096;     // a 3-byte match this far costs more than literals

  // Reads input until the buffer is full or the input ends.
  void Fill() {
    while (!eof_ && end_ < kTextBytes) {
      const uint8_t b = run_.ReadCodedByte();
      if (run_.End()) {
        eof_ = true;
        break;
      }
      text_[end_++] = b;
    }
  }

  // Keeps at least one match and one lazy step of look-ahead at pos while
  // input remains, sliding the buffer when it is full.
  void EnsureLookahead() {
    if (eof_ || end_ - pos_ > kMaxMatch + 1) return;
    if (end_ == kTextBytes) {
      // Move by a multiple of the chain table's size so that chain slots
      // stay where they are; at least the window and one byte stay behind.
      const int shift = (pos_ - kDicSize - 1) / kPrevSize * kPrevSize;
      std::memmove(text_.data(), text_.data() + shift, static_cast<size_t>(end_ - shift));
      end_ -= shift;
      pos_ -= shift;
      for (int& h : head_) h = h >= shift ? h - shift : kNil;
      for (int& h : prev_) h = h >= shift ? h - shift : kNil;
    }
    Fill();
  }

  uint32_t Hash(int p) const {
    const uint32_t v = static_cast<uint32_t>(text_[p]) << 16 | static_cast<uint32_t>(text_[p + 1]) << 8 | text_[p + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  // Links position p into its hash chain; returns the previous chain head.
  int Insert(int p) {
    if (end_ - p < kThreshold) return kNil;
    const uint32_t h = Hash(p);
    const int first = head_[h];
    prev_[p & (kPrevSize - 1)] = first;
    head_[h] = p;
    return first;
  }

  static uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }

  static int MatchLength(const uint8_t* a, const uint8_t* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
      uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
      n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
  }

  // The longest match at pos longer than min_len along the chain from cand;
  // 0 when none. The nearest of equal lengths wins (it is found first).
  int LongestMatch(int pos, int cand, int min_len, int* distance) {
    const int limit = std::min(kMaxMatch, end_ - pos);
    if (limit < kThreshold || min_len >= limit) return 0;
    const int lowest = pos - kDicSize;
    int chain = min_len >= kGoodLength ? kMaxChain / 4 : kMaxChain;
    int best = min_len;
    const uint8_t* here = text_.data() + pos;
    while (cand >= lowest && cand >= 0 && chain-- > 0) {
      const uint8_t* there = text_.data() + cand;
      // Cheap rejects first: the byte that would make the match longer, and
      // the two bytes before it and at the start.
      if (Load16(there + best - 1) == Load16(here + best - 1) && Load16(there) == Load16(here)) {
        const int n = MatchLength(here, there, limit);
        if (n > best) {
          best = n;
          *distance = pos - cand - 1;
          if (n >= limit) break;
        }
      }
      const int next = prev_[cand & (kPrevSize - 1)];
      if (next >= cand) break;
      cand = next;
    }
    if (best <= min_len) return 0;
    if (best == kThreshold && *distance >= kTooFar) return 0;
    return best;
  }

  // Greedy matching with one step of lazy evaluation: a match is taken only
  // when the match starting one byte later is not longer.
  void Parse() {
    bool pending = false;
    int prev_len = 0;
    int prev_dist = 0;
    for (;;) {
      EnsureLookahead();
      if (pos_ >= end_) break;
      const int cand = Insert(pos_);
      int cur_len = 0;
      int cur_dist = 0;
      // Only a match longer than the pending one matters here.
      if (prev_len < kLazyLength) cur_len = LongestMatch(pos_, cand, std::max(prev_len, kThreshold - 1), &cur_dist);
      if (pending && prev_len >= kThreshold && cur_len <= prev_len) {
        EmitMatch(prev_len, prev_dist);
        const int stop = pos_ - 1 + prev_len;
        for (int p = pos_ + 1; p < stop; ++p) Insert(p);
        pos_ = stop;
        pending = false;
        prev_len = 0;
        continue;
      }
      if (pending) EmitLiteral(text_[pos_ - 1]);
      pending = true;
      prev_len = cur_len;
      prev_dist = cur_dist;
      ++pos_;
    }
    if (pending) {
      if (prev_len >= kThreshold) {
        EmitMatch(prev_len, prev_dist);
      } else {
        EmitLiteral(text_[pos_ - 1]);
      }
    }
  }

  void EmitLiteral(uint8_t c) {
    sym_c_[symbols_] = c;
    sym_d_[symbols_] = 0;
    c_freq_[c]++;
    if (++symbols_ == kBlockSymbols) SendBlock();
  }

  void EmitMatch(int length, int distance) {
    const int c = length + (256 - kThreshold);
    sym_c_[symbols_] = static_cast<uint16_t>(c);
    sym_d_[symbols_] = static_cast<uint16_t>(distance);
    c_freq_[c]++;
    p_freq_[BitLength(static_cast<uint32_t>(distance))]++;
    if (++symbols_ == kBlockSymbols) SendBlock();
  }

  void PutBits(int n, uint32_t v) {
    acc_ = (acc_ << n) | v;
    acc_bits_ += n;
    if (acc_bits_ >= 32) {
      acc_bits_ -= 32;
      const uint32_t word = static_cast<uint32_t>(acc_ >> acc_bits_);
      const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                                static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
      run_.WriteCodedBytes(bytes, 4);
    }
  }

  void FlushBits() {
    if (acc_bits_ % 8 != 0) PutBits(8 - acc_bits_ % 8, 0);
    while (acc_bits_ > 0) {
      acc_bits_ -= 8;
      run_.WriteCodedByte(static_cast<uint8_t>(acc_ >> acc_bits_));
    }
  }

  // Writes a T or P table: trailing zero lengths trimmed, the count in nbit
  // bits, lengths up to 6 in 3 bits and longer ones as 111 plus a unary
  // tail; after the special'th length the count of following zero lengths.
  void WritePtLengths(const uint8_t* len, int nn, int nbit, int special) {
    int n = nn;
    while (n > 0 && len[n - 1] == 0) --n;
    PutBits(nbit, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
      const int k = len[i++];
      if (k <= 6) {
        PutBits(3, static_cast<uint32_t>(k));
      } else {
        PutBits(k - 3, (1u << (k - 3)) - 2);
      }
      if (i == special) {
        while (i < 6 && len[i] == 0) ++i;
        PutBits(2, static_cast<uint32_t>(i - 3));
      }
    }
  }

  // Calls visit(t, extra_bits, extra_value) for the T symbols that code the
  // C lengths (up to the last non-zero one).
  template <typename Visit>
  void ForEachCLengthSymbol(Visit visit) const {
    int n = kNC;
    while (n > 0 && c_len_[n - 1] == 0) --n;
    int i = 0;
    while (i < n) {
      const int k = c_len_[i++];
      if (k != 0) {
        visit(k + 2, 0, 0);
        continue;
      }
      int run = 1;
      while (i < n && c_len_[i] == 0) {
        ++i;
        ++run;
      }
      if (run <= 2) {
        for (int r = 0; r < run; ++r) visit(0, 0, 0);
      } else if (run <= 18) {
        visit(1, 4, run - 3);
      } else if (run == 19) {
        visit(0, 0, 0);
        visit(1, 4, 15);
      } else {
        visit(2, kCBit, run - 20);
      }
    }
  }

  void SendBlock() {
    if (symbols_ == 0) return;
    int single = 0;
    const int c_used = Lh5CodeLengths(c_freq_, kNC, c_len_, &single);
    uint16_t c_code[kNC] = {};
    PutBits(16, static_cast<uint32_t>(symbols_));
    if (c_used >= 2) {
      CanonicalCodes(c_len_, kNC, c_code);
      uint32_t t_freq[kNT] = {};
      ForEachCLengthSymbol([&](int t, int, int) { t_freq[t]++; });
      uint8_t t_len[kNT];
      uint16_t t_code[kNT] = {};
      int t_single = 0;
      if (Lh5CodeLengths(t_freq, kNT, t_len, &t_single) >= 2) {
        CanonicalCodes(t_len, kNT, t_code);
        WritePtLengths(t_len, kNT, kTBit, kTSpecial);
      } else {
        PutBits(kTBit, 0);
        PutBits(kTBit, static_cast<uint32_t>(t_single));
      }
      int n = kNC;
      while (n > 0 && c_len_[n - 1] == 0) --n;
      PutBits(kCBit, static_cast<uint32_t>(n));
      ForEachCLengthSymbol([&](int t, int extra_bits, int extra) {
        PutBits(t_len[t], t_code[t]);
        PutBits(extra_bits, static_cast<uint32_t>(extra));
      });
    } else {
      PutBits(kTBit, 0);
      PutBits(kTBit, 0);
      PutBits(kCBit, 0);
      PutBits(kCBit, static_cast<uint32_t>(single));
    }
    uint8_t p_len[kNP];
    uint16_t p_code[kNP] = {};
    int p_single = 0;
    if (Lh5CodeLengths(p_freq_, kNP, p_len, &p_single) >= 2) {
      CanonicalCodes(p_len, kNP, p_code);
      WritePtLengths(p_len, kNP, kPBit, -1);
    } else {
      PutBits(kPBit, 0);
      PutBits(kPBit, static_cast<uint32_t>(p_single));
    }
    for (int k = 0; k < symbols_; ++k) {
      const int c = sym_c_[k];
      PutBits(c_len_[c], c_code[c]);
      if (c < 256) continue;
      const uint32_t d = sym_d_[k];
      const int j = BitLength(d);
      PutBits(p_len[j], p_code[j]);
      if (j > 1) PutBits(j - 1, d & ((1u << (j - 1)) - 1));
    }
    symbols_ = 0;
    std::fill(std::begin(c_freq_), std::end(c_freq_), 0);
    std::fill(std::begin(p_freq_), std::end(p_freq_), 0);
  }

  CoderRun& run_;
  std::vector<uint8_t> text_;
  int end_ = 0;  // bytes of text_ in use
  int pos_ = 0;  // next position to code
  bool eof_ = false;
  std::vector<int> head_;
  std::vector<int> prev_;

  std::vector<uint16_t> sym_c_;
  std::vector<uint16_t> sym_d_;
  int symbols_ = 0;
  uint32_t c_freq_[kNC] = {};
  uint32_t p_freq_[kNP] = {};
  uint8_t c_len_[kNC] = {};

  uint64_t acc_ = 0;
  int acc_bits_ = 0;
};

}  // namespace

void Lh5Decode(CoderRun& run, int64_t original_size) {
  if (original_size <= 0) return;
  auto decoder = std::make_unique<Lh5Decoder>(run, original_size);
  decoder->Run();
}

void Lh5Encode(CoderRun& run) {
  auto encoder = std::make_unique<Lh5Encoder>(run);
  encoder->Run();
}
