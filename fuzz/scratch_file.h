// A file or a folder of the fuzz run's own under the temporary folder
// ($TMPDIR, else /tmp), made once and removed when the run ends: targets
// whose code reads from a file write each input there, targets that write
// files work in the folder.
#pragma once

#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string ScratchTemplate(const char* prefix) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
}

inline const std::string& ScratchFile(const char* prefix) {
  static const std::string path = [prefix] {
    std::string t = ScratchTemplate(prefix);
    int fd = mkstemp(t.data());
    if (fd < 0) std::abort();
    close(fd);
    return t;
  }();
  static const bool removed_at_exit = [] { return std::atexit([] { ::unlink(path.c_str()); }) == 0; }();
  (void)removed_at_exit;
  return path;
}

// The folder goes with everything in it when the run exits (registered
// after the name exists, so it runs while the name still does).
inline const std::string& ScratchFolder(const char* prefix) {
  static const std::string path = [prefix] {
    std::string t = ScratchTemplate(prefix);
    if (mkdtemp(t.data()) == nullptr) std::abort();
    return t;
  }();
  static const bool removed_at_exit = [] {
    return std::atexit([] {
      ::nftw(path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }) == 0;
  }();
  (void)removed_at_exit;
  return path;
}
