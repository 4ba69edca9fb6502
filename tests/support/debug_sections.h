// Programs with and without debug information, as binutils sees them: the
// debug sections readelf lists in a file, and a small real program (a copy
// of /bin/true) given a debug section of a chosen size with objcopy.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fvtest {

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// True when readelf and objcopy can be run.
inline bool HaveBinutils() {
  return std::system("readelf --version >/dev/null 2>&1 && objcopy --version >/dev/null 2>&1") == 0;
}

// The names of the ".debug" and ".zdebug" sections of an ELF file; ok is
// false when readelf cannot read it.
inline std::vector<std::string> DebugSections(const std::string& file, bool& ok) {
  std::vector<std::string> names;
  ok = false;
  FILE* p = ::popen(("readelf -S --wide " + Quoted(file) + " 2>/dev/null").c_str(), "r");
  if (!p) return names;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = ::pclose(p);
  ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.find("Section Headers:") != std::string::npos;
  for (size_t at = 0; (at = out.find("] ", at)) != std::string::npos; at += 2) {
    size_t start = out.find_first_not_of(' ', at + 2);
    size_t end = out.find(' ', start);
    std::string name = out.substr(start, end - start);
    if (name.rfind(".debug", 0) == 0 || name.rfind(".zdebug", 0) == 0) names.push_back(name);
  }
  return names;
}

// A copy of /bin/true with a ".debug_info" section of debug_bytes bytes.
inline bool MakeProgramWithDebugInfo(const std::string& dest, size_t debug_bytes) {
  const std::string blob = dest + ".debugblob";
  {
    std::ofstream f(blob, std::ios::binary);
    for (size_t i = 0; i < debug_bytes; ++i) f.put(static_cast<char>((i * 7919) >> 3));
  }
  int r = std::system(("objcopy --add-section .debug_info=" + Quoted(blob) +
                       " --set-section-flags .debug_info=contents,readonly,debug /bin/true " + Quoted(dest) +
                       " >/dev/null 2>&1")
                          .c_str());
  std::remove(blob.c_str());
  return r == 0;
}

}  // namespace fvtest
