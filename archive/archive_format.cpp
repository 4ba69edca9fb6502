/*
 * Converts the archive header and member headers between their fields and the packed little-endian
 * bytes of the archive, and builds the header of a new archive. Encode and Decode of each struct
 * use the same offsets, so decoding what Encode wrote gives back the same fields. The byte helpers
 * split and join integers low byte first.
 */
#include "archive/archive_format.h"

#include <cstring>

// Indexed by TCompressMethod value, so the id of method m is kMethodIds[m].
const char* const kMethodIds[5] = {"NON", "RLE", "LZH", "CUS", "LH5"};

namespace {
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Joins from the highest byte down, so p[0] ends lowest: bytes 01 02 00 00 give 513, and FF FF FF
// FF give -1 after the signed cast.
int32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | p[i];
  return static_cast<int32_t>(u);
}
}  // namespace

TCompressHeader TCompressHeader::New(const std::string& id, int32_t key) {
  TCompressHeader h;
  std::memcpy(h.Magic, kArchiveMagic, 5);
  h.SetId(id);
  h.ArchiveType = kArchiveTypeMulti;
  // A negative key also locks, with flag 2.
  h.LockFlag = key != 0 ? 2 : 0;
  return h;
}

void TCompressHeader::Encode(uint8_t out[kArchiveHeaderSize]) const {
  std::memcpy(out, Magic, 5);
  std::memcpy(out + 5, MethodID, 3);
  Put32(out + 8, TotalOriginalSize);
  out[12] = ArchiveType;
  Put32(out + 13, Reserved);
  Put32(out + 17, LockFlag);
}

void TCompressHeader::Decode(const uint8_t in[kArchiveHeaderSize]) {
  std::memcpy(Magic, in, 5);
  std::memcpy(MethodID, in + 5, 3);
  TotalOriginalSize = Get32(in + 8);
  ArchiveType = in[12];
  Reserved = Get32(in + 13);
  LockFlag = Get32(in + 17);
}

void TCompressHeader::SetId(const std::string& id) {
  // "LZ" becomes "LZ " and "LZHX" becomes "LZH".
  for (int i = 0; i < 3; ++i) MethodID[i] = i < static_cast<int>(id.size()) ? id[static_cast<size_t>(i)] : ' ';
}

void TCompressFileHeader::Encode(uint8_t out[kMemberHeaderSize]) const {
  Put16(out, NameLength);
  Put32(out + 2, DateTime);
  Put16(out + 6, Attributes);
  Put32(out + 8, OriginalSize);
  Put32(out + 12, CompressedSize);
  out[16] = Method;
  Put32(out + 17, Checksum);
  Put32(out + 21, LockFlag);
}

void TCompressFileHeader::Decode(const uint8_t in[kMemberHeaderSize]) {
  NameLength = Get16(in);
  DateTime = Get32(in + 2);
  Attributes = Get16(in + 6);
  OriginalSize = Get32(in + 8);
  CompressedSize = Get32(in + 12);
  Method = in[16];
  Checksum = Get32(in + 17);
  LockFlag = Get32(in + 21);
}
