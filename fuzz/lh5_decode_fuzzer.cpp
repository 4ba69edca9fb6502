// Feeds arbitrary bytes to the LH5 decoder. The first three bytes give the
// original size (at most 1 MB), the rest is the coded stream. A bad code
// table is an expected outcome; writing more than the original size is not.
// The same bytes then go through the encoder and back, which must give them
// back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/archive_errors.h"
#include "archive/coder_run.h"
#include "platform/core/stream.h"

namespace {

void DecodeArbitrary(const uint8_t* data, size_t size) {
  const int64_t original_size = (data[0] | (data[1] << 8) | (data[2] << 16)) % (1024 * 1024 + 1);
  TMemoryStream source(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  TMemoryStream dest;
  CoderRun::Options o;
  o.expanding = true;
  o.input_size = static_cast<int64_t>(size - 3);
  CoderRun run(dest, source, o);
  try {
    Lh5Decode(run, original_size);
    run.Finish();
  } catch (const ELZHBadDecodeTable&) {
    return;
  }
  if (dest.Size() > original_size) std::abort();
}

void RoundTrip(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TMemoryStream plain(input);
  TMemoryStream coded;
  CoderRun::Options e;
  e.input_size = static_cast<int64_t>(size);
  CoderRun encode(coded, plain, e);
  Lh5Encode(encode);
  encode.Finish();

  coded.SetPosition(0);
  TMemoryStream back;
  CoderRun::Options d;
  d.expanding = true;
  d.input_size = coded.Size();
  CoderRun decode(back, coded, d);
  Lh5Decode(decode, static_cast<int64_t>(size));
  decode.Finish();
  if (back.ToString() != input) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  DecodeArbitrary(data, size);
  RoundTrip(data, size);
  return 0;
}
