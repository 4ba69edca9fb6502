// The archive file format.
//
// All integers are little-endian and records are packed. An archive is one
// archive header (21 bytes) at offset 0, then the members one after another
// and nothing after the last; there is no directory, a reader walks the
// members from the first.
//
// Archive header (21 bytes):
//   0  5  Magic: "ZKRA" and 0x1A
//   5  3  MethodID: "NON", "RLE", "LZH", "CUS", "LH5" or a custom id
//   8  4  TotalOriginalSize: sum of the members' original sizes
//  12  1  ArchiveType: always 1 (multi-file)
//  13  4  Reserved: 0
//  17  4  LockFlag: 2 when written with a key above 0, else 0
//
// Member: a 25-byte header, the name (NameLength bytes, no terminator,
// backslashes as written; never empty) and CompressedSize bytes of coded
// data.
//   0  2  NameLength
//   2  4  DateTime: packed DOS date and time of the source file (0 for streams)
//   6  2  Attributes of the source file (0 for streams)
//   8  4  OriginalSize
//  12  4  CompressedSize
//  16  1  Method: 0 stored, 1 run-length, 2 LZH, 3 custom, 4 LH5
//  17  4  Checksum: wrapping sum of the plain bytes plus the key in force
//  21  4  LockFlag: 2 when written with a key above 0, else 0
#pragma once

#include <cstdint>
#include <string>

constexpr int kArchiveHeaderSize = 21;
// The most bytes a member can hold: its sizes are signed 32-bit.
constexpr int64_t kMaxMemberSize = 0x7FFFFFFF;
constexpr int kMemberHeaderSize = 25;
constexpr uint8_t kArchiveTypeMulti = 1;
constexpr char kArchiveMagic[5] = {'Z', 'K', 'R', 'A', 0x1A};
// The most members an archive holds. Far above the files of any real
// publication, and the most a viewer's opening lists: a walk through an
// archive refuses the member after them (ETooManyMembers) instead of
// walking on, so that millions of tiny members cost no more than these.
constexpr int kMaxArchiveMembers = 200000;

enum TCompressMethod : uint8_t { cmNone = 0, cmRLE = 1, cmLZH = 2, cmCustom = 3, cmLH5 = 4 };
// Three-character ids by method number.
extern const char* const kMethodIds[5];

struct TCompressHeader {
  char Magic[5] = {};
  char MethodID[3] = {};
  int32_t TotalOriginalSize = 0;
  uint8_t ArchiveType = 0;
  int32_t Reserved = 0;
  int32_t LockFlag = 0;

  // The header of a new, empty archive written under key. Any non-zero key
  // locks: members scrambled and summed with a negative key must be marked
  // so that readers apply the key again.
  static TCompressHeader New(const std::string& id, int32_t key);

  void Encode(uint8_t out[kArchiveHeaderSize]) const;
  void Decode(const uint8_t in[kArchiveHeaderSize]);
  std::string Id() const { return std::string(MethodID, 3); }
  void SetId(const std::string& id);  // cut or padded with blanks to 3 characters
};

struct TCompressFileHeader {
  uint16_t NameLength = 0;
  int32_t DateTime = 0;
  uint16_t Attributes = 0;
  int32_t OriginalSize = 0;
  int32_t CompressedSize = 0;
  uint8_t Method = 0;
  int32_t Checksum = 0;
  int32_t LockFlag = 0;

  void Encode(uint8_t out[kMemberHeaderSize]) const;
  void Decode(const uint8_t in[kMemberHeaderSize]);
};
