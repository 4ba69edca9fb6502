/*
 * Asks the user for the setup folder. An installed chooser function answers instead of the dialog.
 * The chooser is kept in a function-local static, so it exists before the first call.
 */
#include "authoring/gui/setup_folder_choice.h"

#include "authoring/gui/authoring_paths.h"
#include "authoring/gui/folder_chooser.h"
#include "authoring/gui/modal_runner.h"
#include "platform/gui/ansi.h"

namespace {

TFolderChooser& Chooser() {
  static TFolderChooser chooser;
  return chooser;
}

}  // namespace

bool ChooseSetupFolder(QWidget* parent, const std::string& caption, std::string& folder) {
  // An installed chooser replaces the dialog entirely, so no dialog is built or shown in that
  // case.
  if (Chooser()) return Chooser()(parent, caption, folder);
  TFseldir dialog(parent);
  dialog.setWindowTitle(AnsiToQString(caption));
  // The folder proposed, else one of the user's, never the program's.
  dialog.DirectoryListBox1->SetDirectory(DialogStartFolder({folder}));
  // On cancel, folder keeps the value it came in with.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  folder = dialog.Directory();
  return true;
}

void SetFolderChooser(TFolderChooser chooser) { Chooser() = std::move(chooser); }
