// Placeholder until the coder lands.
#include "archive/coder_run.h"
#include "platform/core/exceptions.h"
void LzhEncode(CoderRun&) { throw Exception("Lzh coder not built yet"); }
void LzhDecode(CoderRun&, int64_t) { throw Exception("Lzh coder not built yet"); }
