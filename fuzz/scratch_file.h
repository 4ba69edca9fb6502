// A file of the fuzz run's own under the temporary folder, made once and
// removed when the run ends: targets whose code reads from a file write
// each input there.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

inline const std::string& ScratchFile(const char* prefix) {
  static const std::string path = [prefix] {
    const char* tmp = std::getenv("TMPDIR");
    std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    int fd = mkstemp(t.data());
    if (fd < 0) std::abort();
    close(fd);
    return t;
  }();
  static const bool removed_at_exit = [] { return std::atexit([] { ::unlink(path.c_str()); }) == 0; }();
  (void)removed_at_exit;
  return path;
}
