// The uninstaller window (`folivane uninstall`): tells what will be removed
// and, on Uninstall, removes exactly what the install manifest in the
// program's folder names (the program's files and its menu launchers) that
// still hold what the install wrote, then the folders that became empty,
// and reports what was removed, what was kept because the user changed it,
// and what could not be removed. Without a manifest nothing is removed: a
// copy installed by the package manager is removed with the package
// manager.
#pragma once

#include <string>

#include <QDialog>

#include "installer/core/install_manifest.h"
#include "installer/core/uninstaller.h"

class QPushButton;

class TUninstallForm : public QDialog {
  Q_OBJECT

 public:
  TUninstallForm(const std::string& program_dir, const TXdgFolders& xdg, QWidget* parent = nullptr);

  void UninstallClick();
  void babortClick();

  QPushButton* Uninstall = nullptr;
  QPushButton* babort = nullptr;

 private:
  std::string program_dir_;
  TXdgFolders xdg_;
};

// The message after an uninstall: "Successful uninstall!" or the list of
// what failed, then what was kept because the user changed it since the
// install, then what was removed (long lists are cut short).
std::string UninstallReportText(const TUninstallReport& report);
