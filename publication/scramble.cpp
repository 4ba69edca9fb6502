/*
 * Shifts each byte of a stream by a value from a fixed pseudo-random sequence, adding to scramble
 * and subtracting to restore. Both directions run TransformStream, which starts a fresh generator
 * on each call, so both draw the same values in the same order.
 */
#include "publication/scramble.h"

#include <cstdint>
#include <vector>

namespace {

class ScrambleGenerator {
 public:
  ScrambleGenerator() {
    state_ = 0x05E31C07u;
    uint32_t a = Next(32);
    step_ = a;
    state_ = a + 0x2B6419E3u;
  }
  uint32_t Draw() { return Next(step_); }

 private:
  uint32_t Next(uint32_t n) {
    state_ = state_ * 0x08088405u + 1u;
    // The upper half of the 64-bit product scales the state into 0..n-1 without a division.
    return static_cast<uint32_t>((static_cast<uint64_t>(state_) * n) >> 32);
  }
  uint32_t state_;
  uint32_t step_;
};

// Applies shift to every byte of the stream, a block at a time.
template <typename Shift>
void TransformStream(TStream& stream, Shift shift) {
  // A new generator on each pass is what lets descrambling retrace the draws that scrambling made.
  ScrambleGenerator gen;
  stream.SetPosition(0);
  std::vector<uint8_t> block(8192);
  for (;;) {
    int64_t pos = stream.Position();
    int64_t got = stream.Read(block.data(), static_cast<int64_t>(block.size()));
    if (got <= 0) break;
    for (int64_t i = 0; i < got; ++i) block[static_cast<size_t>(i)] = shift(block[static_cast<size_t>(i)], gen.Draw());
    stream.SetPosition(pos);
    stream.WriteBuffer(block.data(), got);
  }
}

}  // namespace

void scrambleStream(TStream& stream) {
  TransformStream(stream, [](uint8_t b, uint32_t r) {
    int v = b + static_cast<int>(r);
    if (v > 255) v -= 255;
    return static_cast<uint8_t>(v);
  });
  stream.SetPosition(0);
}

void descrambleStream(TStream& stream) {
  TransformStream(stream, [](uint8_t s, uint32_t r) {
    int v = s - static_cast<int>(r);
    if (v < 1) v += 255;
    return static_cast<uint8_t>(v);
  });
}
