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
#include "installer/core/installer.h"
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

// The names of the files a manifest names, in its order.
inline std::vector<std::string> NamesOf(const std::vector<TWrittenFile>& files) {
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.path);
  return names;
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

// An icon "converter" for tests: a PNG file's stand-in made of the icon's
// first bytes.
inline bool CopyAsPng(const std::string& ico, std::string& png) {
  png = "png of " + ico.substr(0, 4);
  return true;
}

// Writes a setup folder as an unpacked archive carries it: the viewer, a
// line list whose proposed path is path, and one publication named pub
// whose settings name the external image folder external, with the files
// images in it. seed makes the viewer's and the publication's bytes.
inline void WriteHandMadeSetup(const std::string& setup, const std::string& path, const std::string& pub,
                               const std::string& external,
                               const std::vector<std::pair<std::string, std::string>>& images, unsigned seed = 1) {
  WriteFile(setup + "/fvviewer", PatternBytes(900, seed));
  MakePub(setup + "/" + pub,
          {{"GROUP", "Books"},
           {"ICON", "Book"},
           {"PATH", path},
           {"SPEECH", "Setup"},
           {"TITLE", "Book"},
           {"LANGUAGE", "EN"},
           {"EXTERNAL", external}},
          PatternBytes(700, seed + 1));
  for (const auto& [name, bytes] : images) WriteFile(setup + "/" + external + "/" + name, bytes);
  WriteFile(setup + "/Book.ini", "Books\r\nBook\r\n" + path + "\r\nSetup\r\nBook\r\nEN\r\n" + pub + "\r\n" +
                                     std::to_string(std::filesystem::file_size(setup + "/" + pub)) +
                                     "\r\nBook\r\n");
}

// Such a setup folder in a home of its own.
struct HandMadeSetup {
  authtest::TempDir home;
  std::string setup;
  TXdgFolders xdg;
  TSetupList list;

  HandMadeSetup(const std::string& path, const std::string& pub, const std::string& external,
                const std::vector<std::pair<std::string, std::string>>& images) {
    setup = home.Path() + "Downloads/setup";
    xdg = {home.Path() + ".local/share", home.Path() + ".config"};
    WriteHandMadeSetup(setup, path, pub, external, images);
    list = ReadSetupList(setup);
  }
  TInstallRequest Request() const { return RequestFor(setup); }
  TInstallRequest RequestFor(const std::string& folder) const {
    TInstallRequest r;
    r.setup_folder = folder;
    r.xdg = xdg;
    r.convert_icon = CopyAsPng;
    r.confirm_existing = [](const std::string&) { return true; };
    return r;
  }
  // What the install wrote: every file below the home but the setup folder.
  std::vector<std::string> Installed() const {
    std::vector<std::string> names;
    for (const auto& name : FilesBelow(home.Path()))
      if (name.back() != '/' && name.rfind("Downloads/", 0) != 0) names.push_back(name);
    return names;
  }
};

}  // namespace insttest
