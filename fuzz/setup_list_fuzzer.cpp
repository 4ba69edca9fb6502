// The installer's readers of a setup folder's line list and of an install
// manifest: both read files that anyone may have written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "installer/core/install_manifest.h"
#include "installer/core/installer.h"
#include "installer/core/setup_list.h"
#include "installer/core/uninstaller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool split : {false, true}) {
    try {
      TSetupList list = ParseSetupList(bytes, split);
      std::string name = InstallFolderName(list);
      if (!IsPlainFileName(name)) __builtin_trap();
      for (const auto& e : list.entries)
        if (!IsPlainFileName(e.file_name) || e.size < 0) __builtin_trap();
      AnsiToUtf8(list.title);
    } catch (const ESetupList&) {
    }
  }
  TInstallManifest manifest;
  std::vector<std::string> unknown;
  if (manifest.Parse(bytes, unknown))
    for (const auto& f : manifest.files) IsSafeRelativeName(f);
  return 0;
}
