// The installer's own texts in the eight languages a publication can name
// ("EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"; any other code is
// English), from its string table resources/installer/strings.txt, given
// as UTF-8.
#pragma once

#include <string>

#include "installer/core/installer.h"

enum class TInstallText {
  Install,
  Cancel,
  Close,
  WillInstall,     // "This will install:"
  IntoFolder,      // "into the folder:"
  Installing,      // "Installing..."
  Complete,        // "The installation is complete."
  Failed,          // "The installation failed: "
  FolderNotEmpty,  // asks whether to install into a folder that holds other files
  Yes,             // the buttons of its message boxes ("&" before the shortcut letter)
  No,
  OK,
  Stopped,              // "The installation was stopped. Run the installer again to finish it."
  StoppedBeforeWriting  // "The installation was stopped." (nothing was written)
};

const char* InstallText(const std::string& language, TInstallText text);
// What to say of an install that stopped: to run the installer again to
// finish it only when it wrote something.
TInstallText StoppedText(const TInstallResult& result);
