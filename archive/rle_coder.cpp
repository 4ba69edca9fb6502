// Run-length coding (method 1, "RLE").
//
// The marker byte 0x94 introduces a count. A run of n equal bytes (n from 3
// to 255) is coded as the byte itself followed by 0x94 and n; a pair of equal
// bytes is simply written twice; a literal 0x94 is written as 0x94 0x00.
// So 41 41 41 41 41 codes as 41 94 05, and 300 bytes 41 as 41 94 FF 41 94 2D.
// 0x94 never starts a run. Decoding: 0x94 n repeats the previous byte n - 1
// times (n > 0) or stands for 0x94 itself (n = 0); after a marker sequence the
// "previous byte" is the marker, as the encoder never runs 0x94.
#include "archive/coder_run.h"

namespace {
constexpr uint8_t kMarker = 0x94;

void EmitRun(CoderRun& run, int count, uint8_t byte) {
  if (count == 2) {
    run.WriteCodedByte(byte);
  } else {
    run.WriteCodedByte(kMarker);
    run.WriteCodedByte(static_cast<uint8_t>(count));
  }
}

void EmitLiteral(CoderRun& run, uint8_t b) {
  run.WriteCodedByte(b);
  if (b == kMarker) run.WriteCodedByte(0);
}
}  // namespace

void RleEncode(CoderRun& run) {
  uint8_t previous = 0;
  bool first = true;
  bool in_run = false;
  int count = 0;
  for (;;) {
    uint8_t b = run.ReadCodedByte();
    if (run.End()) break;
    if (in_run) {
      if (b == previous && count < 255) {
        ++count;
      } else {
        EmitRun(run, count, previous);
        previous = b;
        EmitLiteral(run, b);
        in_run = false;
      }
    } else {
      if (b == kMarker || b != previous || first) {
        EmitLiteral(run, b);
      } else {
        count = 2;
        in_run = true;
      }
      previous = b;
    }
    first = false;
  }
  if (in_run) EmitRun(run, count, previous);
}

void RleDecode(CoderRun& run, int64_t original_size) {
  uint8_t previous = 0;
  // Output is cut at the original size: surplus coded data only comes from a
  // corrupt member, which then fails its checksum or length test.
  while (run.WrittenCount() < original_size) {
    uint8_t a = run.ReadCodedByte();
    if (run.End()) return;
    if (a == kMarker) {
      uint8_t n = run.ReadCodedByte();
      if (run.End()) return;
      if (n == 0) {
        run.WriteCodedByte(kMarker);
      } else {
        for (int i = 1; i < n && run.WrittenCount() < original_size; ++i) run.WriteCodedByte(previous);
      }
    } else {
      run.WriteCodedByte(a);
    }
    previous = a;
  }
}
