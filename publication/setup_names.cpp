#include "publication/setup_names.h"

#include "platform/core/text.h"

bool IsSetupOwnFileName(const std::string& name) {
  for (const char* own : {kSetupProgramFile, kViewerProgramFile, kViewerArchiveFile, kSplashFile, kSetupListFile,
                          kSplitSetupListFile, kInstallManifestFile})
    if (SameText(name, own)) return true;
  return false;
}
