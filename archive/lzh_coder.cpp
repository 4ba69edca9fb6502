// LZH coding (method 2, "LZH"): LZ77 over a 4096-byte ring with an adaptive
// Huffman code for literals and match lengths. The bit stream is the one of
// LHA's -lh1- method.
//
// Format. Both sides keep a ring of 4096 bytes whose positions 0..4035 start
// as spaces (0x20); the first plain byte goes to position 4036. The coded data
// are a sequence of symbols, bits most significant first, the last byte
// padded with zero bits. A symbol is coded with one adaptive Huffman tree over
// 314 symbols: 0..255 are literal bytes, 256..313 are matches of 3..60 bytes
// (length = symbol - 253). A match symbol is followed by its distance d
// (0..4095, the ring distance minus 1): the upper 6 bits of d with a fixed
// prefix code (lengths 3 for 0, 4 for 1-3, 5 for 4-11, 6 for 12-23, 7 for
// 24-47, 8 for 48-63, codes assigned canonically in symbol order), then the 6
// low bits of d plainly. The match copies its bytes, one at a time, from ring
// position (r - d - 1) mod 4096 on, where r is the position of the next byte.
// The stream carries no length and no end mark: the decoder stops at the
// member's original size.
//
// The adaptive tree has 627 nodes kept in a table ordered by frequency (a
// node's two children sit side by side, the left one at an even index; the
// root is node 626). Leaves start with frequency 1 and a fixed shape; after
// every symbol its leaf and all its ancestors gain 1, and a node that now
// outweighs its right neighbour changes places with the last node of the same
// old weight, which keeps the table ordered. When the root reaches 0x8000 the
// tree is rebuilt from the halved leaf frequencies before the next update.
// Both directions apply exactly the same rules after each symbol.
//
// The encoder chooses matches with binary search trees of ring positions, one
// tree per bucket of the first three bytes, ordered by the next 60 bytes. The
// longest match wins; between matches of equal length, the nearest one seen on
// the search path. Its output is fully determined by these rules. A search
// goes at most kMaxSearchDepth nodes down: on text whose strings come in
// sorted order (such as "k0,k1,k2,...") a tree grows into a long chain, and
// walking it for every byte would cost thousands of comparisons. There the
// new string takes the place of the subtree below the cut, whose older
// positions are dropped from the finder (they leave the ring soon anyway).
// Ordinary data never reach that depth and code exactly as without the cut.
//
// Damaged data: the decoder never writes past the original size (a match that
// would run past it is cut), and once the coded bytes are used up it reads
// zero bits for a few bytes only and then stops short, so that the member
// fails its length and checksum tests instead of running on.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "archive/coder_run.h"

namespace {

constexpr int kRingSize = 4096;  // N
constexpr int kRingMask = kRingSize - 1;
constexpr int kLookAhead = 60;                           // F, longest match
constexpr int kThreshold = 2;                            // matches this short go as literals
constexpr int kStartPos = kRingSize - kLookAhead;        // 4036
constexpr int kSymbols = 256 - kThreshold + kLookAhead;  // 314
constexpr int kTable = 2 * kSymbols - 1;                 // 627 tree nodes
constexpr int kRoot = kTable - 1;                        // 626
constexpr unsigned kMaxFreq = 0x8000;
// Zero bits fed past the end of the coded data before the decoder gives up.
// A valid stream needs none, and the bit reader looks ahead at most 8 bytes.
constexpr int64_t kMaxReadsPastEnd = 16;

// --- distance prefix code ----------------------------------------------------

struct PositionTables {
  uint8_t code_len[64];
  uint8_t code[64];         // left-aligned in 8 bits
  uint8_t decode_sym[256];  // by leading byte: the upper 6 bits of the distance
  uint8_t decode_len[256];  // by leading byte: the length of its prefix code
};

constexpr PositionTables MakePositionTables() {
  PositionTables t{};
  for (int s = 0; s < 64; ++s) {
    t.code_len[s] = s < 1 ? 3 : s < 4 ? 4 : s < 12 ? 5 : s < 24 ? 6 : s < 48 ? 7 : 8;
  }
  unsigned next = 0;  // next code, as an 8-bit left-aligned value
  for (int s = 0; s < 64; ++s) {
    int len = t.code_len[s];
    t.code[s] = static_cast<uint8_t>(next);
    for (unsigned b = next; b < next + (1u << (8 - len)); ++b) {
      t.decode_sym[b] = static_cast<uint8_t>(s);
      t.decode_len[b] = static_cast<uint8_t>(len);
    }
    next += 1u << (8 - len);
  }
  return t;
}

constexpr PositionTables kPos = MakePositionTables();
static_assert(kPos.code[1] == 0x20 && kPos.code[4] == 0x50 && kPos.code[63] == 0xFF);

// --- adaptive Huffman tree -------------------------------------------------------

struct AdaptiveTree {
  uint16_t freq[kTable + 1];         // kTable holds a sentinel above any weight
  uint16_t son[kTable];              // left child index, or symbol + kTable for a leaf
  uint16_t prnt[kTable + kSymbols];  // parent of a node; [symbol + kTable]: the leaf's node

  void Start() {
    for (int i = 0; i < kSymbols; ++i) {
      freq[i] = 1;
      son[i] = static_cast<uint16_t>(i + kTable);
      prnt[i + kTable] = static_cast<uint16_t>(i);
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq[j] = static_cast<uint16_t>(freq[i] + freq[i + 1]);
      son[j] = static_cast<uint16_t>(i);
      prnt[i] = prnt[i + 1] = static_cast<uint16_t>(j);
    }
    freq[kTable] = 0xFFFF;
    prnt[kRoot] = 0;
  }

  // The last index after `from` whose weight is still below k. The table is
  // ordered by weight from `from` up (only the node just incremented, below
  // `from`, is out of order), so a galloping search finds the same index as a
  // plain scan; the scan is long right after the start and after rebuilds.
  int LastBelow(int from, unsigned k) const {
    int lo = from;  // freq[lo] < k
    int step = 1;
    int hi;
    for (;;) {
      hi = lo + step;
      if (hi >= kTable) {
        hi = kTable;  // the sentinel
        break;
      }
      if (freq[hi] >= k) break;
      lo = hi;
      step <<= 1;
    }
    while (hi - lo > 1) {
      int mid = (lo + hi) >> 1;
      if (freq[mid] < k) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

  void Update(int c) {
    if (freq[kRoot] == kMaxFreq) Rebuild();
    int node = prnt[c + kTable];
    do {
      unsigned k = ++freq[node];
      if (k > freq[node + 1]) {
        int l = LastBelow(node + 1, k);
        freq[node] = freq[l];
        freq[l] = static_cast<uint16_t>(k);

        int i = son[node];
        prnt[i] = static_cast<uint16_t>(l);
        if (i < kTable) prnt[i + 1] = static_cast<uint16_t>(l);
        int j = son[l];
        son[l] = static_cast<uint16_t>(i);
        prnt[j] = static_cast<uint16_t>(node);
        if (j < kTable) prnt[j + 1] = static_cast<uint16_t>(node);
        son[node] = static_cast<uint16_t>(j);
        node = l;
      }
      node = prnt[node];
    } while (node != 0);
  }

  void Rebuild() {
    int j = 0;
    for (int i = 0; i < kTable; ++i) {
      if (son[i] >= kTable) {
        freq[j] = static_cast<uint16_t>((freq[i] + 1) / 2);
        son[j] = son[i];
        ++j;
      }
    }
    for (int i = 0, n = kSymbols; n < kTable; i += 2, ++n) {
      unsigned f = static_cast<unsigned>(freq[i]) + freq[i + 1];
      int k = n - 1;
      while (f < freq[k]) --k;
      ++k;
      std::memmove(&freq[k + 1], &freq[k], sizeof(freq[0]) * static_cast<size_t>(n - k));
      std::memmove(&son[k + 1], &son[k], sizeof(son[0]) * static_cast<size_t>(n - k));
      freq[k] = static_cast<uint16_t>(f);
      son[k] = static_cast<uint16_t>(i);
    }
    for (int i = 0; i < kTable; ++i) {
      int k = son[i];
      prnt[k] = static_cast<uint16_t>(i);
      if (k < kTable) prnt[k + 1] = static_cast<uint16_t>(i);
    }
  }
};

// --- encoder -----------------------------------------------------------------

class BitWriter {
 public:
  explicit BitWriter(CoderRun& run) : run_(run) {}
  // Sends the low `len` bits of code, most significant first (len <= 48).
  void Put(uint64_t code, int len) {
    buf_ = (buf_ << len) | code;
    count_ += len;
    while (count_ >= 8) {
      count_ -= 8;
      run_.WriteCodedByte(static_cast<uint8_t>(buf_ >> count_));
    }
  }
  void Flush() {
    if (count_ > 0) run_.WriteCodedByte(static_cast<uint8_t>(buf_ << (8 - count_)));
    count_ = 0;
  }

 private:
  CoderRun& run_;
  uint64_t buf_ = 0;
  int count_ = 0;
};

constexpr int kNil = kRingSize;  // no node
constexpr int kBuckets = 4096;
constexpr int kBucketBase = kRingSize + 1;  // rson[kBucketBase + b] is bucket b's root
constexpr int kMaxSearchDepth = 32;

struct EncoderState {
  AdaptiveTree tree;
  // The ring, with its first kLookAhead - 1 bytes mirrored after its end so
  // that a string of kLookAhead bytes can be read at any position.
  // (Eight bytes of padding let the matcher read words up to its end.)
  uint8_t ring[kRingSize + kLookAhead - 1 + 8];
  // Match finder: children and parent per ring position, the bucket roots at
  // the end of rson, and per node a lower bound of the number of leading bytes
  // it shares with its parent (every node of a bucket shares byte 0).
  // (lson is as long as rson only so that no slot of a bucket root is ever
  // out of range; a root has a right child alone.)
  int16_t lson[kRingSize + 1 + kBuckets];
  int16_t rson[kRingSize + 1 + kBuckets];
  int16_t dad[kRingSize + 1];
  uint8_t same[kRingSize + 1];
  int16_t forget_stack[kRingSize + 1];
  int match_position = 0;
  int match_length = 0;

  // Takes the subtree at n out of the finder: its nodes count as not in a
  // tree (Delete then leaves them alone).
  void Forget(int n) {
    int top = 0;
    forget_stack[top++] = static_cast<int16_t>(n);
    while (top > 0) {
      int x = forget_stack[--top];
      dad[x] = kNil;
      if (lson[x] != kNil) forget_stack[top++] = lson[x];
      if (rson[x] != kNil) forget_stack[top++] = rson[x];
    }
  }

  void InitFinder() {
    for (int i = kBucketBase; i < kBucketBase + kBuckets; ++i) rson[i] = kNil;
    for (int i = 0; i <= kRingSize; ++i) dad[i] = kNil;
  }

  int Bucket(int p) const {
    unsigned a = ring[p + 1];
    unsigned b = ring[p + 2];
    unsigned x = a ^ b;
    return static_cast<int>(ring[p] + 256 * ((x ^ (x >> 4)) & 15));
  }

  // The number of leading bytes (up to kLookAhead) that a and b share, given
  // that they share the first `from`. Compares eight bytes at a time; the
  // ring's padding makes the last word readable.
  static int Shared(const uint8_t* a, const uint8_t* b, int from) {
    for (int i = from; i < kLookAhead; i += 8) {
      uint64_t x;
      uint64_t y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) {
        uint64_t diff = x ^ y;
        int at = i + (std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff)) / 8;
        return std::min(at, kLookAhead);
      }
    }
    return kLookAhead;
  }

  // Inserts the string at r and leaves the best match for it in
  // match_position / match_length.
  void Insert(int r) {
    const uint8_t* key = &ring[r];
    int p = kBucketBase + Bucket(r);
    int cmp = 1;
    int known = 1;  // leading bytes r shares with the node compared last
    lson[r] = rson[r] = kNil;
    match_length = 0;
    for (int depth = 0;; ++depth) {
      int next = cmp >= 0 ? rson[p] : lson[p];
      if (next != kNil && depth >= kMaxSearchDepth) {
        Forget(next);
        next = kNil;
      }
      if (next == kNil) {
        if (cmp >= 0) {
          rson[p] = static_cast<int16_t>(r);
        } else {
          lson[p] = static_cast<int16_t>(r);
        }
        dad[r] = static_cast<int16_t>(p);
        same[r] = static_cast<uint8_t>(known);
        return;
      }
      p = next;
      // r and p share at least min(what r shares with p's parent, what p
      // shares with it): those bytes need no comparing.
      int i = Shared(key, &ring[p], std::min<int>(same[p], known));
      cmp = i < kLookAhead ? key[i] - ring[p + i] : 0;
      known = i;
      if (i > kThreshold) {
        int position = ((r - p) & kRingMask) - 1;
        if (i > match_length) {
          match_position = position;
          match_length = i;
          if (i >= kLookAhead) break;
        } else if (i == match_length && position < match_position) {
          match_position = position;
        }
      }
    }
    // r equals p in all kLookAhead bytes: r takes p's place.
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    same[r] = same[p];
    dad[lson[p]] = static_cast<int16_t>(r);
    dad[rson[p]] = static_cast<int16_t>(r);
    if (rson[dad[p]] == p) {
      rson[dad[p]] = static_cast<int16_t>(r);
    } else {
      lson[dad[p]] = static_cast<int16_t>(r);
    }
    dad[p] = kNil;
  }

  static uint8_t Min(uint8_t a, uint8_t b) { return a < b ? a : b; }

  void Delete(int p) {
    if (dad[p] == kNil) return;
    int q;
    if (rson[p] == kNil) {
      q = lson[p];
      same[q] = Min(same[q], same[p]);
    } else if (lson[p] == kNil) {
      q = rson[p];
      same[q] = Min(same[q], same[p]);
    } else {
      // q := the rightmost node of p's left subtree; it takes p's place.
      int left = lson[p];
      q = left;
      uint8_t below_left = 0xFF;  // shared by q and p's left child, through the path
      if (rson[q] != kNil) {
        q = rson[q];
        below_left = same[q];
        while (rson[q] != kNil) {
          q = rson[q];
          below_left = Min(below_left, same[q]);
        }
        int lq = lson[q];
        if (lq != kNil) same[lq] = Min(same[lq], same[q]);
        rson[dad[q]] = static_cast<int16_t>(lq);
        dad[lq] = dad[q];
        lson[q] = static_cast<int16_t>(left);
        dad[left] = static_cast<int16_t>(q);
      }
      uint8_t with_p = Min(below_left, same[left]);  // shared by p and q
      if (q != left) same[left] = below_left;
      int right = rson[p];
      same[right] = Min(same[right], with_p);
      rson[q] = static_cast<int16_t>(right);
      dad[right] = static_cast<int16_t>(q);
      same[q] = Min(with_p, same[p]);
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p) {
      rson[dad[p]] = static_cast<int16_t>(q);
    } else {
      lson[dad[p]] = static_cast<int16_t>(q);
    }
    dad[p] = kNil;
  }

  void EncodeChar(BitWriter& out, int c) {
    uint64_t code = 0;
    int len = 0;
    int k = tree.prnt[c + kTable];
    do {
      code |= static_cast<uint64_t>(k & 1) << len;
      ++len;
      k = tree.prnt[k];
    } while (k != kRoot);
    out.Put(code, len);
    tree.Update(c);
  }

  static void EncodePosition(BitWriter& out, int d) {
    int upper = d >> 6;
    int len = kPos.code_len[upper];
    out.Put(kPos.code[upper] >> (8 - len), len);
    out.Put(static_cast<uint64_t>(d & 0x3F), 6);
  }
};

// --- decoder -----------------------------------------------------------------

class BitReader {
 public:
  explicit BitReader(CoderRun& run) : run_(run) {}
  // Tops the buffer up to at least 57 bits; past the end of the input the
  // run supplies zero bytes (and counts them).
  void Refill() {
    while (count_ <= 56) {
      buf_ |= static_cast<uint64_t>(run_.ReadCodedByte()) << (56 - count_);
      count_ += 8;
    }
  }
  int Bit() {
    if (count_ == 0) Refill();
    int b = static_cast<int>(buf_ >> 63);
    buf_ <<= 1;
    --count_;
    return b;
  }
  unsigned Bits(int n) {  // n in 1..16
    if (count_ < n) Refill();
    unsigned v = static_cast<unsigned>(buf_ >> (64 - n));
    buf_ <<= n;
    count_ -= n;
    return v;
  }
  // The decode loop: walk the tree from the root by bits.
  int Symbol(const AdaptiveTree& tree) {
    unsigned node = tree.son[kRoot];
    while (node < static_cast<unsigned>(kTable)) {
      if (count_ == 0) Refill();
      node = tree.son[node + static_cast<unsigned>(buf_ >> 63)];
      buf_ <<= 1;
      --count_;
    }
    return static_cast<int>(node) - kTable;
  }

 private:
  CoderRun& run_;
  uint64_t buf_ = 0;
  int count_ = 0;
};

struct DecoderState {
  AdaptiveTree tree;
  uint8_t ring[kRingSize];
};

}  // namespace

void LzhEncode(CoderRun& run) {
  auto st = std::make_unique<EncoderState>();
  uint8_t* ring = st->ring;
  std::memset(ring, ' ', kStartPos);
  std::memset(ring + kStartPos, 0, sizeof(st->ring) - kStartPos);

  int r = kStartPos;
  int s = 0;
  int len = 0;
  while (len < kLookAhead) {
    uint8_t c = run.ReadCodedByte();
    if (run.End()) break;
    ring[r + len] = c;
    ++len;
  }
  if (len == 0) return;

  st->tree.Start();
  st->InitFinder();
  for (int i = 1; i <= kLookAhead; ++i) st->Insert(r - i);
  st->Insert(r);

  BitWriter out(run);
  bool input_ended = false;
  do {
    if (st->match_length > len) st->match_length = len;
    if (st->match_length <= kThreshold) {
      st->match_length = 1;
      st->EncodeChar(out, ring[r]);
    } else {
      st->EncodeChar(out, st->match_length + 255 - kThreshold);
      st->EncodePosition(out, st->match_position);
    }
    int last = st->match_length;
    int i = 0;
    while (i < last && !input_ended) {
      uint8_t c = run.ReadCodedByte();
      if (run.End()) {
        input_ended = true;
        break;
      }
      st->Delete(s);
      ring[s] = c;
      if (s < kLookAhead - 1) ring[s + kRingSize] = c;
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      st->Insert(r);
      ++i;
    }
    for (; i < last; ++i) {
      st->Delete(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len > 0) st->Insert(r);
    }
  } while (len > 0);
  out.Flush();
}

void LzhDecode(CoderRun& run, int64_t original_size) {
  if (original_size <= 0) return;
  auto st = std::make_unique<DecoderState>();
  AdaptiveTree& tree = st->tree;
  uint8_t* ring = st->ring;
  tree.Start();
  std::memset(ring, ' ', kStartPos);
  std::memset(ring + kStartPos, 0, kRingSize - kStartPos);

  BitReader in(run);
  int r = kStartPos;
  int64_t left = original_size;
  while (left > 0) {
    in.Refill();
    // Only zero bits from past the end are left: the data are truncated or
    // corrupt. Stop; the member then fails its length and checksum tests.
    if (run.ReadsPastEnd() > kMaxReadsPastEnd) return;
    int c = in.Symbol(tree);
    tree.Update(c);
    if (c < 256) {
      run.WriteCodedByte(static_cast<uint8_t>(c));
      ring[r] = static_cast<uint8_t>(c);
      r = (r + 1) & kRingMask;
      --left;
      continue;
    }
    unsigned lead = in.Bits(8);
    unsigned upper = kPos.decode_sym[lead];
    int extra = kPos.decode_len[lead] - 2;
    unsigned low = lead;
    if (extra > 0) low = (lead << extra) | in.Bits(extra);
    int distance = static_cast<int>((upper << 6) | (low & 0x3F));
    int from = (r - distance - 1) & kRingMask;
    // A match never runs past the original size: only corrupt data would
    // carry one, and the surplus is dropped.
    int n = static_cast<int>(std::min<int64_t>(c - 253, left));
    for (int k = 0; k < n; ++k) {
      uint8_t b = ring[(from + k) & kRingMask];
      run.WriteCodedByte(b);
      ring[r] = b;
      r = (r + 1) & kRingMask;
    }
    left -= n;
  }
}
