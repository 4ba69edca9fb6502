// Writes small compiled publications for the viewer's tests: members with
// any names and bytes, "config.ttt" scrambled as the compiler stores it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "archive/archiver.h"
#include "platform/core/stream.h"
#include "publication/scramble.h"

// Settings lines joined with CR LF.
inline std::string SettingsText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Writes archive with the members in order; a member named "config.ttt" is
// scrambled first.
inline void WritePublication(const std::string& archive,
                             const std::vector<std::pair<std::string, std::string>>& members) {
  TArchiver a;
  a.Key = kSystemKey;
  for (const auto& [name, bytes] : members) {
    TMemoryStream s(bytes);
    if (name == "config.ttt") scrambleStream(s);
    s.SetPosition(0);
    // Small members would grow when coded: they are stored, as the compiler does.
    a.CompressStreamToArchive(archive, s, bytes.size() > 200 ? cmLZH : cmNone, name);
  }
}
