/*
 * Checks a name against the setup's own file names, ignoring case, and builds the numbered disk
 * folder and piece names. A one-digit number is padded with a zero, so disk 7 gives "Disk_07" and
 * "Book07.dat".
 */
#include "publication/setup_names.h"

#include "platform/core/text.h"

bool IsSetupOwnFileName(const std::string& name) {
  for (const char* own : {kSetupProgramFile, kViewerProgramFile, kViewerArchiveFile, kSplashFile, kSetupListFile,
                          kSplitSetupListFile, kInstallManifestFile})
    if (SameText(name, own)) return true;
  return false;
}

namespace {

std::string DiskNumber(int disk) {
  std::string nn = std::to_string(disk);
  return nn.size() == 1 ? "0" + nn : nn;
}

}  // namespace

std::string SetupDiskFolderName(int disk) { return "Disk_" + DiskNumber(disk); }

std::string SetupPieceName(int disk) { return "Book" + DiskNumber(disk) + ".dat"; }
