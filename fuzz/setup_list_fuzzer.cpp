// The installer's readers of a setup folder's line list and of an install
// manifest: both read files that anyone may have written. The list must
// keep to its bounds and never name one of the installer's own files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "installer/core/install_manifest.h"
#include "installer/core/installer.h"
#include "installer/core/setup_list.h"
#include "installer/core/uninstaller.h"
#include "publication/setup_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool split : {false, true}) {
    try {
      TSetupList list = ParseSetupList(bytes, split);
      std::string name = InstallFolderName(list);
      if (!IsPlainFileName(name)) __builtin_trap();
      if (list.entries.size() > kMaxSetupEntries) __builtin_trap();
      for (const auto& e : list.entries)
        if (!IsPlainFileName(e.file_name) || e.size < 0 || IsSetupOwnFileName(e.file_name)) __builtin_trap();
      AnsiToUtf8(list.title);
    } catch (const ESetupList&) {
    }
  }
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  if (manifest.Parse(bytes, unknown)) {
    for (const auto& f : manifest.files) IsSafeRelativeName(f);
    // A digest, when read, is one the installer could have written.
    for (const auto& l : manifest.launchers)
      if (!l.digest.empty() && (l.digest.size() != 16 || l.path.empty())) __builtin_trap();
  }
  return 0;
}
