// Test helpers: the member names of an archive file and one member's bytes.
#pragma once

#include <string>
#include <vector>

#include "archive/archiver.h"

inline std::vector<std::string> ArchiveMemberNames(const std::string& archive) {
  TArchiver ar;
  TStringList list(true);
  ar.ScanArchiveFile(archive, list);
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

inline std::string ExpandMember(const std::string& archive, const std::string& member, int32_t key = kSystemKey) {
  TArchiver ar;
  ar.Key = key;
  TMemoryStream s;
  ar.ExpandStreamFromArchive(archive, s, member);
  return s.ToString();
}
