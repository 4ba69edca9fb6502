// A setup folder made by the setup builder from small compiled publications
// and fake program files, a temporary home for installing it, and a reader
// of desktop entry files as a menu reads them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "authoring/core/setup_builder.h"
#include "installer/core/install_manifest.h"
#include "publication/scramble.h"
#include "tests/authoring/core/test_support.h"

namespace insttest {

using authtest::ReadFile;
using authtest::TinyIco;
using authtest::WriteFile;

inline std::string PatternBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

inline std::string MakePub(const std::string& path, const std::vector<std::pair<std::string, std::string>>& settings,
                           const std::string& payload) {
  std::string text;
  for (const auto& [k, v] : settings) text += "[" + k + "]\r\n" + v + "\r\n";
  TMemoryStream config(text);
  scrambleStream(config);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  TArchiver ar;
  ar.Key = kSystemKey;
  ar.CompressStreamToArchive(path, config, cmNone, "config.ttt");
  TMemoryStream page(payload);
  ar.CompressStreamToArchive(path, page, cmNone, "\\index.htm");
  return path;
}

// A setup folder (single, or split over disks) with two publications.
struct SetupFixture {
  authtest::TempDir src, out, home;
  std::vector<std::string> pubs;
  std::string setup;   // the folder holding the line list
  TXdgFolders xdg;

  explicit SetupFixture(bool split) {
    WriteFile(src.Path() + "bin/fvviewer", PatternBytes(6000, 1));
    WriteFile(src.Path() + "bin/fvsetup", PatternBytes(500, 2));
    WriteFile(src.Path() + "art/garden.ico", TinyIco());
    pubs.push_back(MakePub(src.Path() + "garden.htz",
                           {{"GROUP", "Garden & Books"}, {"ICON", "Garden"}, {"PATH", "c:\\books\\Garden Book"},
                            {"SPEECH", "Garden setup"}, {"TITLE", "The Garden"}, {"LANGUAGE", "SP"},
                            {"ICONFILE", src.Path() + "art/garden.ico"}},
                           PatternBytes(30000, 3)));
    pubs.push_back(MakePub(src.Path() + "notes.htz", {{"TITLE", "Notes"}}, PatternBytes(12000, 4)));
    TArchiver ar;
    ar.Key = kSystemKey;
    authtest::ScriptedHost host;
    TSetupBuilder b(ar, host);
    b.Publications = pubs;
    b.ViewerSource = src.Path() + "bin/fvviewer";
    b.InstallerSource = src.Path() + "bin/fvsetup";
    b.SeveralDisks = split;
    b.DiskSizeText = "20000";
    b.ChooseFolder = [this](std::string& f) {
      f = out.Path() + "setup";
      return true;
    };
    result = b.Build();
    messages = host.Texts();
    setup = out.Path() + (split ? "setup/Disk_01" : "setup");
    xdg.data_home = home.Path() + ".local/share";
    xdg.config_home = home.Path() + ".config";
  }
  TSetupResult result;
  std::vector<std::string> messages;
};

// A desktop entry's keys of its first group, values unescaped; the group
// name under "[group]". Empty when a line is neither a group, a comment nor
// a key=value line.
inline std::map<std::string, std::string> ReadDesktopEntry(const std::string& text) {
  std::map<std::string, std::string> keys;
  size_t start = 0;
  bool in_group = false;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf - start);
    start = lf == std::string::npos ? text.size() : lf + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      if (in_group) break;
      keys["[group]"] = line.substr(1, line.size() - 2);
      in_group = true;
      continue;
    }
    size_t eq = line.find('=');
    if (!in_group || eq == std::string::npos || eq == 0) return {};
    std::string value, raw = line.substr(eq + 1);
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        char c = raw[++i];
        value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
      } else {
        value += raw[i];
      }
    }
    if (keys.count(line.substr(0, eq))) return {};  // a key twice
    keys[line.substr(0, eq)] = value;
  }
  return keys;
}

// The arguments of an Exec value (after string unescaping): quoted
// arguments with "\" escapes, others split at blanks.
inline std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false, have = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) cur += exec[++i];
      else if (c == '"') quoted = false;
      else cur += c;
    } else if (c == '"') {
      quoted = have = true;
    } else if (c == ' ') {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) args.push_back(cur);
  return args;
}

// Every file below dir, relative, sorted.
inline std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(std::filesystem::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace insttest
