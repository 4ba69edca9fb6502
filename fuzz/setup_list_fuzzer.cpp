// The installer's readers of a setup folder's line list and of an install
// manifest: both read files that anyone may have written. The list must
// keep to its bounds and never name one of the installer's own files, and
// a setup folder made from it installs nothing outside its install folder
// but the launchers of the installer's own names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_file.h"
#include "installer/core/install_manifest.h"
#include "installer/core/installer.h"
#include "installer/core/setup_list.h"
#include "installer/core/uninstaller.h"
#include "platform/core/paths.h"
#include "platform/core/windows1252.h"
#include "publication/setup_names.h"

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Whether a file the install wrote (relative to the home) is one it may
// write: in the install folder, or a launcher of the installer's own name.
bool MayWrite(const std::string& rel, const std::string& install_folder_rel) {
  if (IsBelow("/" + rel, "/" + install_folder_rel)) return true;
  for (const char* launchers :
       {"share/applications/", "share/desktop-directories/", "config/menus/applications-merged/"}) {
    const std::string prefix = std::string(launchers) + kLauncherPrefix;
    if (rel.rfind(prefix, 0) == 0 && rel.find('/', prefix.size()) == std::string::npos) return true;
  }
  return false;
}

// Makes a setup folder of the list (the publications of their listed
// sizes, the list as given) and installs it into a home of its own.
void InstallInScratch(const std::string& bytes, const TSetupList& parsed) {
  const std::string& base = ScratchFolder("fvsetuplist");
  const std::string setup = base + "/setup", home = base + "/home";
  std::error_code ec;
  fs::remove_all(setup, ec);
  fs::remove_all(home, ec);
  fs::create_directories(setup);
  Put(setup + "/" + kSetupListFile, bytes);
  Put(setup + "/" + kViewerProgramFile, "viewer");
  for (const auto& e : parsed.entries)
    Put(setup + "/" + e.file_name, std::string(static_cast<size_t>(e.size), 'p'));
  TSetupList list = ReadSetupList(setup);
  if (list.entries.size() != parsed.entries.size() || list.path != parsed.path) __builtin_trap();
  TInstallRequest request;
  request.setup_folder = setup;
  request.xdg = {home + "/share", home + "/config"};
  TInstallResult result;
  try {
    InstallSetup(list, request, result);
  } catch (const std::exception&) {
  }
  const std::string folder = result.folder.empty() ? InstallFolderPath(list, setup, request.xdg) : result.folder;
  if (!IsBelow(folder, request.xdg.data_home + "/" + kBooksFolder)) __builtin_trap();
  const std::string folder_rel = folder.substr(home.size() + 1);
  if (fs::exists(home))
    for (const auto& e : fs::recursive_directory_iterator(home))
      if (!e.is_directory() && !MayWrite(e.path().lexically_relative(home).string(), folder_rel)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool split : {false, true}) {
    try {
      TSetupList list = ParseSetupList(bytes, split);
      std::string name = InstallFolderName(list);
      if (!IsPlainFileName(name)) __builtin_trap();
      if (list.entries.size() > kMaxSetupEntries) __builtin_trap();
      bool small = list.entries.size() <= 8;
      for (const auto& e : list.entries) {
        if (!IsPlainFileName(e.file_name) || e.size < 0 || IsSetupOwnFileName(e.file_name)) __builtin_trap();
        small = small && e.size <= 256;
      }
      AnsiToUtf8(list.title);
      if (!split && small) InstallInScratch(bytes, list);
    } catch (const ESetupList&) {
    }
  }
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  if (manifest.Parse(bytes, unknown)) {
    for (const auto& f : manifest.files) IsSafeRelativeName(f.path);
    // A digest, when read, is one an install could have written.
    for (const auto* list : {&manifest.files, &manifest.launchers})
      for (const auto& f : *list)
        if (!f.digest.empty() && ((f.digest.size() != 16 && f.digest.size() != 64) || f.path.empty()))
          __builtin_trap();
  }
  return 0;
}
