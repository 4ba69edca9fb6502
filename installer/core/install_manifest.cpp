#include "installer/core/install_manifest.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "platform/core/exceptions.h"
#include "platform/core/file_replace.h"
#include "platform/core/whole_file.h"

TXdgFolders TXdgFolders::FromEnvironment() {
  TXdgFolders f;
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // Relative values are invalid by the XDG rules and are ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  f.data_home = data && data[0] == '/' ? data : (h.empty() ? "" : h + "/.local/share");
  f.config_home = config && config[0] == '/' ? config : (h.empty() ? "" : h + "/.config");
  while (f.data_home.size() > 1 && f.data_home.back() == '/') f.data_home.pop_back();
  while (f.config_home.size() > 1 && f.config_home.back() == '/') f.config_home.pop_back();
  return f;
}

std::string LauncherDigest(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 0xF];
  return out;
}

namespace {

// "<digest> <path>", or a path alone (no digest recorded).
TInstalledLauncher ParseLauncher(const std::string& rest) {
  TInstalledLauncher l;
  if (rest.size() > 17 && rest[16] == ' ' &&
      rest.find_first_not_of("0123456789abcdef") == 16) {
    l.digest = rest.substr(0, 16);
    l.path = rest.substr(17);
  } else {
    l.path = rest;
  }
  return l;
}

}  // namespace

bool LauncherUnchanged(const TInstalledLauncher& launcher) {
  struct stat st {};
  // Launchers are small; anything larger is not one this install wrote.
  if (launcher.digest.empty() || ::lstat(launcher.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > (1 << 20))
    return false;
  std::string bytes;
  return ReadWholeFile(launcher.path, 1 << 20, bytes) == TWholeFile::Read && LauncherDigest(bytes) == launcher.digest;
}

std::string TInstallManifest::Text() const {
  std::string t = std::string(kManifestHeader) + "\n";
  for (const auto& f : files) t += "file " + f + "\n";
  for (const auto& l : launchers) t += "launcher " + (l.digest.empty() ? "" : l.digest + " ") + l.path + "\n";
  for (const auto& l : links) t += "link " + l + "\n";
  for (const auto& f : folders) t += "folder " + f + "\n";
  return t;
}

bool TInstallManifest::Parse(const std::string& text, std::vector<std::string>& unknown) {
  files.clear();
  launchers.clear();
  links.clear();
  folders.clear();
  names_folders = true;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    start = lf == std::string::npos ? text.size() : lf + 1;
    if (first) {
      if (line == kFirstManifestHeader) names_folders = false;
      else if (line != kManifestHeader) return false;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    if (line.rfind("file ", 0) == 0) files.push_back(line.substr(5));
    else if (line.rfind("launcher ", 0) == 0) launchers.push_back(ParseLauncher(line.substr(9)));
    else if (line.rfind("link ", 0) == 0) links.push_back(line.substr(5));
    else if (names_folders && line.rfind("folder ", 0) == 0) folders.push_back(line.substr(7));
    else unknown.push_back(line);
  }
  return !first;
}

bool ReadInstallManifest(const std::string& install_folder, TInstallManifest& manifest,
                         std::vector<std::string>& unknown) {
  std::string text;
  if (ReadWholeFile(install_folder + "/" + kInstallManifestFile, kMaxManifestBytes, text) != TWholeFile::Read)
    return false;
  return manifest.Parse(text, unknown);
}

bool WriteInstallManifest(const std::string& install_folder, const TInstallManifest& manifest) {
  try {
    ReplaceFileContents(install_folder + "/" + kInstallManifestFile, manifest.Text());
    return true;
  } catch (const Exception&) {
    return false;
  }
}
