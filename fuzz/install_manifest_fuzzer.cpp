// The install manifest: a file in the install folder that the uninstaller
// reads and acts on. Its text must read back as written, and the
// uninstaller, given it in a small folder tree of its own, must remove
// nothing but what an install could have put there: the files of the
// user's own beside the install stay, whatever the manifest names.
//
// "@" in the input stands for the tree's folder, so that absolute paths
// can reach into it. Inputs whose paths lead out of the tree are passed
// over: the uninstaller works on the real disk.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "installer/core/install_manifest.h"
#include "installer/core/uninstaller.h"
#include "platform/core/paths.h"

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The tree an install of Folivane's programs would leave in a prefix, with
// files of the user's own beside it and outside it.
struct TTree {
  std::string root, folder, program_launcher;
  TXdgFolders xdg;
  std::vector<std::string> users;  // must survive

  explicit TTree(const std::string& base) : root(base + "/t") {
    std::error_code ec;
    fs::remove_all(root, ec);
    folder = root + "/prefix/lib/folivane";
    xdg = {root + "/home/share", root + "/home/config"};
    Put(folder + "/a", "a");
    Put(folder + "/sub/b", "b");
    fs::create_directories(root + "/prefix/bin");
    fs::create_symlink("../lib/folivane/a", root + "/prefix/bin/folivane");
    fs::create_symlink("../../../outside", folder + "/out");
    program_launcher = root + "/prefix/share/applications/folivane.desktop";
    Put(program_launcher, "[Desktop Entry]\n");
    Put(xdg.Applications() + "/fvbook-x-1.desktop", "ours");
    for (const std::string& user :
         {root + "/outside/keep", root + "/prefix/bin/mine", root + "/prefix/share/applications/user.desktop",
          xdg.Applications() + "/user.desktop", xdg.MergedMenus() + "/user.menu", root + "/home/notes.txt"}) {
      Put(user, "the user's own");
      users.push_back(user);
    }
    fs::create_directories(root + "/outside/empty");
    users.push_back(root + "/outside/empty");
  }
};

// Whether every path that the manifest names lies inside root once written
// out: absolute ones as they are, the others below the install folder.
bool StaysInside(const TInstallManifest& manifest, const std::vector<std::string>& unknown,
                 const std::string& root, const std::string& folder) {
  std::vector<std::string> paths = manifest.links;
  for (const auto* list : {&manifest.files, &manifest.launchers})
    for (const TWrittenFile& f : *list) paths.push_back(f.path);
  paths.insert(paths.end(), manifest.folders.begin(), manifest.folders.end());
  paths.insert(paths.end(), manifest.temps.begin(), manifest.temps.end());
  for (const std::string& line : unknown) paths.push_back(line.substr(line.find(' ') + 1));
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    std::string full = path[0] == '/' ? path : folder + "/" + path;
    if (!IsInside(fs::path(full).lexically_normal().string(), root)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Read, written and read again, it says the same.
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  if (!manifest.Parse(bytes, unknown)) return 0;  // the uninstaller would do nothing
  {
    TInstallManifest again;
    std::vector<std::string> none;
    if (!again.Parse(manifest.Text(), none) || !none.empty() || again.files != manifest.files ||
        again.launchers != manifest.launchers || again.links != manifest.links ||
        again.folders != manifest.folders || again.temps != manifest.temps || again.setup != manifest.setup)
      __builtin_trap();
    // A digest, when read, is one an install could have written.
    for (const auto* list : {&manifest.files, &manifest.launchers})
      for (const auto& f : *list)
        if (!f.digest.empty() && ((f.digest.size() != 16 && f.digest.size() != 64) || f.path.empty()))
          __builtin_trap();
  }

  // Acted on in a tree of its own.
  const std::string& base = ScratchFolder("fvmanifest");
  TTree tree(base);
  std::string text;
  for (char c : bytes) text += c == '@' ? tree.root : std::string(1, c);
  TInstallManifest written;
  std::vector<std::string> written_unknown;
  if (text.find('\0') != std::string::npos || !written.Parse(text, written_unknown) ||
      !StaysInside(written, written_unknown, tree.root, tree.folder))
    return 0;
  Put(tree.folder + "/" + kInstallManifestFile, text);
  const TLauncherRule& rule = size % 2 ? kProgramLaunchers : kPublicationLaunchers;
  TUninstallReport report = UninstallFolder(tree.folder, tree.xdg, rule);
  for (const std::string& user : tree.users)
    if (!Exists(user)) __builtin_trap();
  // Only the launchers the rule allows go.
  if (!Exists(tree.xdg.Applications() + "/fvbook-x-1.desktop") && rule.prefixes[0] != kLauncherPrefix)
    __builtin_trap();
  if (!Exists(tree.program_launcher) && &rule != &kProgramLaunchers) __builtin_trap();
  return 0;
}
