#include "authoring/gui/setup_folder_choice.h"

#include <QFileDialog>

#include "platform/gui/ansi.h"

namespace {

TFolderChooser& Chooser() {
  static TFolderChooser chooser;
  return chooser;
}

}  // namespace

bool ChooseSetupFolder(QWidget* parent, const std::string& caption, std::string& folder) {
  if (Chooser()) return Chooser()(parent, caption, folder);
  QString chosen = QFileDialog::getExistingDirectory(parent, AnsiToQString(caption), QString::fromStdString(folder));
  if (chosen.isEmpty()) return false;
  folder = chosen.toStdString();
  return true;
}

void SetFolderChooser(TFolderChooser chooser) { Chooser() = std::move(chooser); }
