// Test helpers: archives of very many tiny members, as a crafted archive
// holds them.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_format.h"

// n members one after another, each empty and named by one letter ("a",
// "b", ... "z", "a", ...).
inline std::string TinyMemberBytes(int n) {
  TCompressFileHeader member;
  member.NameLength = 1;
  uint8_t raw[kMemberHeaderSize];
  member.Encode(raw);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(n) * (kMemberHeaderSize + 1));
  for (int i = 0; i < n; ++i) {
    bytes.append(reinterpret_cast<const char*>(raw), kMemberHeaderSize);
    bytes += static_cast<char>('a' + i % 26);
  }
  return bytes;
}

// An archive of those n members.
inline std::string TinyMembersArchive(int n) {
  std::string header(kArchiveHeaderSize, '\0');
  TCompressHeader::New("NON", 0).Encode(reinterpret_cast<uint8_t*>(header.data()));
  return header + TinyMemberBytes(n);
}
