// Test helper: wraps a raw coded stream in a one-member LHA archive (level-0
// header), so that an independent LHA program can check our coded bytes, and
// finds the coded bytes inside LHA archives made elsewhere.
#pragma once

#include <cstdint>
#include <string>

// CRC-16 as LHA uses it (polynomial 0xA001, reflected, initial value 0).
uint16_t LhaCrc16(const std::string& data);
// A complete archive: level-0 header for method ("-lh1-", "-lh5-"), name,
// the coded bytes, then the end-of-archive byte.
std::string WrapLhaLevel0(const std::string& method, const std::string& name, const std::string& coded,
                          const std::string& original);

struct LhaMember {
  std::string method;  // "-lh5-"
  std::string coded;   // the member's coded bytes
  int64_t original_size = 0;
};
// The first member of an LHA archive of header level 0, 1 or 2.
LhaMember ReadFirstLhaMember(const std::string& archive);

// Runs a shell command; returns its exit status. Output goes to out.
int RunCommand(const std::string& command, std::string* out = nullptr);
// Reads or writes a whole file.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
