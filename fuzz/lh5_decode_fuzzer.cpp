// Feeds arbitrary bytes to the LH5 decoder. The first three bytes give the
// original size (at most 1 MB), the rest is the coded stream. A bad code
// table is an expected outcome; writing more than the original size is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/archive_errors.h"
#include "archive/coder_run.h"
#include "platform/core/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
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
    return 0;
  }
  if (dest.Size() > original_size) std::abort();
  return 0;
}
