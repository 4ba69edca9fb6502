// Placeholder until the coder lands.
#include "archive/coder_run.h"
#include "platform/core/exceptions.h"
void Lh5Encode(CoderRun&) { throw Exception("Lh5 coder not built yet"); }
void Lh5Decode(CoderRun&, int64_t) { throw Exception("Lh5 coder not built yet"); }
