// The state of one coding or decoding run: buffered byte input and output
// over the two streams, the running byte sums, the key scrambling, the output
// budget, progress reports and cancelling. Every coder (run-length, LZH, LH5)
// reads and writes only through one CoderRun; nothing is process-wide, so
// runs in different archivers do not disturb each other.
//
// Key scrambling: the four bytes of the key, least significant first, are
// xor-ed in turn over the coded bytes of one member, starting with key byte 0
// at the member's first coded byte. Input is unscrambled as it is read (when
// expanding a locked member); output is scrambled as it is written (when
// compressing with a key). The sums are taken over the bytes as they cross
// the stream: input before unscrambling, output after scrambling; so the
// checksum of a member, which is the sum of its plain bytes, does not depend
// on the key.
#pragma once

#include <cstdint>
#include <functional>

#include "archive/archiver.h"
#include "platform/core/stream.h"

// a * 100 div b, or a div (b div 100) for b above 100000.
int32_t PercentOf(int32_t a, int32_t b);

class CoderRun {
 public:
  static constexpr int kBufferSize = 8192;
  static constexpr int32_t kMaxInt = 0x7FFFFFFF;

  struct Options {
    bool expanding = false;
    bool scramble_input = false;
    bool scramble_output = false;
    int32_t key = 0;
    int64_t input_size = 0;    // bytes the run may read from the source
    int64_t budget = kMaxInt;  // bytes the run may write (EUnableToCompress past it)
    TShowProgressEvent progress;
  };

  CoderRun(TStream& dest, TStream& source, const Options& options);
  CoderRun(const CoderRun&) = delete;
  CoderRun& operator=(const CoderRun&) = delete;

  // The next input byte, or 0 with End() set when the input is exhausted or
  // the run was cancelled. Callers test End() after every call.
  uint8_t ReadCodedByte() {
    if (in_pos_ < in_len_) {
      end_ = false;
      return in_[in_pos_++];
    }
    return RefillAndRead();
  }
  bool End() const { return end_; }
  // How many reads have found the input exhausted; decoders use it to stop
  // feeding themselves zero bits for ever on truncated data.
  int64_t ReadsPastEnd() const { return reads_past_end_; }
  bool Cancelled() const { return cancelled_; }

  // Emits one byte; raises EUnableToCompress "Could not compress data" when
  // the output would exceed the budget.
  void WriteCodedByte(uint8_t b) {
    if (out_len_ == out_cap_) FlushOutput();
    out_[out_len_++] = b;
  }
  void WriteCodedBytes(const uint8_t* p, int64_t n);

  // Writes what is left in the output buffer. Must be called once at the end
  // of a successful run (RunCoder does).
  void Finish();

  uint32_t InputSum() const { return input_sum_; }
  uint32_t OutputSum() const { return output_sum_; }
  int64_t WrittenCount() const { return written_ + out_len_; }

 private:
  uint8_t RefillAndRead();
  void FlushOutput();
  void Scramble(uint8_t* p, int n, int& key_index);

  TStream& dest_;
  TStream& source_;
  Options options_;
  uint8_t key_bytes_[4];
  int in_key_index_ = 0;
  int out_key_index_ = 0;

  uint8_t in_[kBufferSize];
  int in_pos_ = 0;
  int in_len_ = 0;
  int64_t input_left_;
  int block_size_ = kBufferSize;
  int64_t read_so_far_ = 0;
  bool end_ = false;
  bool cancelled_ = false;
  int64_t reads_past_end_ = 0;
  uint32_t input_sum_ = 0;

  uint8_t out_[kBufferSize];
  int out_len_ = 0;
  int out_cap_ = kBufferSize;
  int64_t written_ = 0;  // bytes already handed to the destination
  uint32_t output_sum_ = 0;
};

// The coders. Encoders read the whole input through the run; decoders write
// exactly original_size bytes (fewer only on corrupt or truncated input, never
// more) and do bounded work on any input.
void RleEncode(CoderRun& run);
void RleDecode(CoderRun& run, int64_t original_size);
void LzhEncode(CoderRun& run);
void LzhDecode(CoderRun& run, int64_t original_size);
void Lh5Encode(CoderRun& run);
void Lh5Decode(CoderRun& run, int64_t original_size);
