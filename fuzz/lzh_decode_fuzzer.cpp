// Feeds arbitrary bytes to the LZH decoder. The first three bytes give the
// original size (at most 1 MB); the rest are the coded data. The decoder must
// stay in bounds, stop, and never write more than the original size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/coder_run.h"
#include "platform/core/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  int64_t original_size = (data[0] | (data[1] << 8) | (data[2] << 16)) % (1024 * 1024 + 1);
  std::string coded(reinterpret_cast<const char*>(data + 3), size - 3);
  TMemoryStream src(coded);
  TMemoryStream dst;
  CoderRun::Options o;
  o.expanding = true;
  o.input_size = static_cast<int64_t>(coded.size());
  CoderRun run(dst, src, o);
  LzhDecode(run, original_size);
  run.Finish();
  if (dst.Size() > original_size) std::abort();
  if (run.ReadsPastEnd() > 32) std::abort();
  return 0;
}
