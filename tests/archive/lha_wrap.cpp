/*
 * Builds and parses single LHA members and runs shell commands for the interop and fixture tests.
 * WrapLhaLevel0 puts a level-0 header around a coded stream, with a CRC of the original bytes and
 * a byte-sum checksum, so that an external tool can extract it. ReadFirstLhaMember goes the other
 * way: it takes the method, both sizes and the coded bytes of an archive's first member for header
 * levels 0, 1 and 2. The whole-file helpers throw on failure.
 */
#include "lha_wrap.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The CRC is computed bit by bit, lowest bit first, starting from 0, over the original bytes
// rather than the coded ones.
uint16_t LhaCrc16(const std::string& data) {
  uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

namespace {
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Reads a little-endian value; s.at throws std::out_of_range when the input is too short.
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}
uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s.at(at)) | (static_cast<unsigned char>(s.at(at + 1)) << 8));
}
}  // namespace

// The header size and the name length are each stored in a single byte; the checksum byte is the
// sum of the header bytes from the method id to the CRC, modulo 256.
std::string WrapLhaLevel0(const std::string& method, const std::string& name, const std::string& coded,
                          const std::string& original) {
  std::string h;  // from the method id to the CRC
  h += method;
  Put32(h, static_cast<uint32_t>(coded.size()));
  Put32(h, static_cast<uint32_t>(original.size()));
  Put32(h, (0x5A21u << 16) | 0x6000u);  // a fixed DOS date and time
  h += static_cast<char>(0x20);          // attribute
  h += static_cast<char>(0);             // header level
  h += static_cast<char>(name.size());
  h += name;
  uint16_t crc = LhaCrc16(original);
  h += static_cast<char>(crc & 0xFF);
  h += static_cast<char>(crc >> 8);
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  std::string out;
  out += static_cast<char>(h.size());
  out += static_cast<char>(sum & 0xFF);
  out += h;
  out += coded;
  // A zero byte follows the member where a reader expects the next header's size.
  out += '\0';
  return out;
}

LhaMember ReadFirstLhaMember(const std::string& a) {
  LhaMember m;
  int level = static_cast<unsigned char>(a.at(20));
  m.method = a.substr(2, 5);
  uint32_t packed = Get32(a, 7);
  m.original_size = Get32(a, 11);
  size_t data;
  // At level 2 the first two bytes hold the whole header's size; at levels 0 and 1 the first byte
  // counts the header without itself and the checksum byte, hence the 2 added.
  if (level == 2) {
    data = Get16(a, 0);
  } else {
    data = 2 + static_cast<unsigned char>(a.at(0));
    if (level == 1) {
      // Extension headers follow; their sizes count in the packed size.
      size_t next = Get16(a, data - 2);
      // Each extension header ends with the size of the next one, and a size of 0 ends the chain;
      // every size is taken off packed, so m.coded holds only the coded data.
      while (next != 0) {
        packed -= static_cast<uint32_t>(next);
        size_t here = data;
        data += next;
        next = Get16(a, here + next - 2);
      }
    }
  }
  m.coded = a.substr(data, packed);
  return m;
}

// Stderr is merged into the captured output; the result is the exit status, or -1 when popen fails
// or the command does not exit normally.
int RunCommand(const std::string& command, std::string* out) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  if (out != nullptr) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The check comes after the write, so a failure to open the file and a failure to write to it
  // both throw.
  if (!f) throw std::runtime_error("cannot write " + path);
}
