/*
 * Serves input bytes from the source in blocks no larger than what is left, summing each block and
 * unscrambling it when asked. Output collects in a buffer whose capacity is capped by the
 * remaining budget. On a flush that buffer is scrambled, summed and handed to the destination.
 * Progress is reported once per filled input block. Bytes still buffered at the end reach the
 * destination only through Finish, so it must follow the last write.
 */
#include "archive/coder_run.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

#include "archive/archive_errors.h"

int32_t PercentOf(int32_t a, int32_t b) {
  if (b <= 0) return 0;
  // Up to 100000 the product is taken in 64 bits. Above it b is divided first, e.g. a = 500000, b
  // = 2000000 gives 500000 / 20000 = 25.
  if (b <= 100000) return static_cast<int32_t>(static_cast<int64_t>(a) * 100 / b);
  return a / (b / 100);
}

CoderRun::CoderRun(TStream& dest, TStream& source, const Options& options)
    : dest_(dest), source_(source), options_(options), input_left_(std::max<int64_t>(options.input_size, 0)) {
  uint32_t k = static_cast<uint32_t>(options.key);
  for (int i = 0; i < 4; ++i) key_bytes_[i] = static_cast<uint8_t>(k >> (8 * i));
  // A budget below one buffer caps the first capacity, so the first flush comes when the budget is
  // full. A negative budget gives capacity 0, and the first write then raises.
  out_cap_ = static_cast<int>(std::min<int64_t>(kBufferSize, std::max<int64_t>(options_.budget, 0)));
}

void CoderRun::Scramble(uint8_t* p, int n, int& key_index) {
  for (int i = 0; i < n; ++i) {
    p[i] ^= key_bytes_[key_index];
    // The index persists across calls, so the key cycle carries over buffer boundaries.
    key_index = (key_index + 1) & 3;
  }
}

uint8_t CoderRun::RefillAndRead() {
  end_ = true;
  if (cancelled_ || input_left_ <= 0) {
    ++reads_past_end_;
    return 0;
  }
  // The request never exceeds the input left, so the source is not read past the member's data.
  block_size_ = static_cast<int>(std::min<int64_t>(block_size_, input_left_));
  int got = static_cast<int>(source_.Read(in_, block_size_));
  input_left_ -= got;
  // An empty or failed read ends the input for good.
  if (got <= 0) {
    input_left_ = 0;
    ++reads_past_end_;
    return 0;
  }
  if (options_.progress) {
    read_so_far_ += got;
    int32_t p = PercentOf(static_cast<int32_t>(std::min<int64_t>(read_so_far_, kMaxInt)),
                          static_cast<int32_t>(std::min<int64_t>(options_.input_size, kMaxInt)));
    options_.progress(p);
    if (p == -1) {
      cancelled_ = true;
      ++reads_past_end_;
      return 0;
    }
  }
  sched_yield();
  end_ = false;
  for (int i = 0; i < got; ++i) input_sum_ += in_[i];
  if (options_.scramble_input) Scramble(in_, got, in_key_index_);
  in_len_ = got;
  // Byte 0 is returned here, so reading resumes at 1.
  in_pos_ = 1;
  return in_[0];
}

void CoderRun::FlushOutput() {
  // Called when one more byte is due: with the budget spent it cannot go out.
  if (written_ + out_len_ >= options_.budget) throw EUnableToCompress();
  if (out_len_ > 0) {
    if (options_.scramble_output) Scramble(out_, out_len_, out_key_index_);
    for (int i = 0; i < out_len_; ++i) output_sum_ += out_[i];
    sched_yield();
    dest_.WriteBuffer(out_, out_len_);
    written_ += out_len_;
    out_len_ = 0;
  }
  // The buffer never holds more than the budget allows, e.g. budget 10000 with 8192 written leaves
  // capacity 1808.
  out_cap_ = static_cast<int>(std::min<int64_t>(kBufferSize, options_.budget - written_));
  if (out_cap_ <= 0) throw EUnableToCompress();
}

void CoderRun::WriteCodedBytes(const uint8_t* p, int64_t n) {
  while (n > 0) {
    if (out_len_ == out_cap_) FlushOutput();
    int k = static_cast<int>(std::min<int64_t>(n, out_cap_ - out_len_));
    std::memcpy(out_ + out_len_, p, static_cast<size_t>(k));
    out_len_ += k;
    p += k;
    n -= k;
  }
}

void CoderRun::Finish() {
  // No budget check is needed: out_len_ never exceeds the capacity that FlushOutput derived from
  // it.
  if (out_len_ == 0) return;
  if (options_.scramble_output) Scramble(out_, out_len_, out_key_index_);
  for (int i = 0; i < out_len_; ++i) output_sum_ += out_[i];
  dest_.WriteBuffer(out_, out_len_);
  written_ += out_len_;
  out_len_ = 0;
}
