// The installer's window: the publication's title, what will be installed
// and where, and the Install and Cancel buttons. Its caption is the
// installation window title of the publication (SPEECH), its texts are in
// the publication's language. Texts of the setup folder are shown as plain
// text everywhere (labels and message boxes), never as rich text: a title
// could otherwise draw a local picture.
#pragma once

#include <QDialog>
#include <QMessageBox>

#include "installer/core/installer.h"

class QLabel;
class QPushButton;

class TSetupWindow : public QDialog {
  Q_OBJECT
 public:
  TSetupWindow(const TSetupList& list, const std::string& setup_folder, const TXdgFolders& xdg,
               QWidget* parent = nullptr);

  // Runs the install; true when it finished.
  bool RunInstall();
  bool Installed() const { return installed_; }

 private:
  TSetupList list_;
  std::string setup_folder_;
  TXdgFolders xdg_;
  QLabel* progress_ = nullptr;
  QPushButton* install_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool installed_ = false;
};

// Text of the line list (Windows-1252) for a widget.
QString ListText(const std::string& ansi);
// A file or folder name (as the file system holds it) for a widget.
QString NameText(const std::string& name);
// A message box whose text is shown as plain text; the button pressed.
int PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
