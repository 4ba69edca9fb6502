// The installer's window: the publication's title, what will be installed
// and where, and the Install and Cancel buttons. Its caption is the
// installation window title of the publication (SPEECH), its texts are in
// the publication's language. Texts of the setup folder are shown as plain
// text everywhere (labels and message boxes), never as rich text: a title
// could otherwise draw a local picture. They are cut for the window system
// by the rule of platform/core/window_text.h, and no text makes the window
// larger than its place: what does not fit a label is cut off at its edge,
// so that Install and Cancel stay in view. The folder shown is the one the
// install goes into: once the window shows it tells whether a book of
// another setup holds the install's name (reading the publications whole
// when a book's folder of that name is there), Install waiting for it.
// Cancel stops that reading, and an install on its way (between two blocks
// of a file), within a fraction of a second.
#pragma once

#include <functional>

#include <QDialog>
#include <QElapsedTimer>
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
  // Asked as the install goes, besides the window's Cancel: false stops it
  // (the program was asked to end).
  void SetKeepGoing(std::function<bool()> keep_going) { keep_going_ = std::move(keep_going); }

  // While an install runs, Cancel and closing the window stop it.
  void reject() override;
  // Tells which folder the install goes into, and shows it (once; the
  // window does it as it shows, Install before it installs). Cancel on the
  // way closes the window: false.
  bool ShowFolder();

 private:
  bool KeepGoing();
  void SetFolder(const std::string& folder);

  TSetupList list_;
  std::string setup_folder_;
  TXdgFolders xdg_;
  QLabel* where_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* install_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool installed_ = false;
  bool folder_shown_ = false;
  bool installing_ = false;
  bool stop_ = false;
  QElapsedTimer answered_;  // since the window last answered during an install
  std::function<bool()> keep_going_;
};

// Text of the line list (Windows-1252) for a widget, cut for the window
// system.
QString ListText(const std::string& ansi);
// A file or folder name (as the file system holds it), or a text that
// carries names, for a widget, cut for the window system.
QString NameText(const std::string& name);
// A message box whose text is shown as plain text; the button pressed.
int PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
