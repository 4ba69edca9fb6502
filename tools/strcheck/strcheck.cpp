// strcheck TABLE...: reads each string table with the programs' own reader
// (platform/core/string_table.h) and names the first broken line of each as
// "TABLE:LINE: error: WHAT", so that a build that compiles the tables in
// stops there. Exits 0 when every table reads, 1 otherwise.
#include <cstdio>

#include "platform/core/string_table.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: strcheck TABLE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    try {
      TStringTable table;
      table.LoadFromFile(argv[i]);
    } catch (const EStringTableError& e) {
      std::fprintf(stderr, "%s:%d: error: %s\n", argv[i], e.Line(), e.Why().c_str());
      status = 1;
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s: error: %s\n", argv[i], e.what());
      status = 1;
    }
  }
  return status;
}
