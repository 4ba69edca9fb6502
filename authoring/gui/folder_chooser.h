// TFseldir: the folder chooser of the authoring program ("Make Dir"
// included): a list of the folders from the root down to the chosen one and
// the folders inside it, a box of the places the file system starts from
// (the root, the home folder, mounted volumes: what drives were), and OK,
// Cancel and Make Dir. OK first moves into the highlighted folder. The
// window that opens it sets its caption and reads Directory() when the
// result is OK.
#pragma once

#include <functional>
#include <string>

#include <QDialog>
#include <QListWidget>

class QComboBox;
class QPushButton;

// TDirectoryListBox: the folders from the root to the current one, each
// indented one step further, then the current folder's sub-folders (hidden
// ones left out) one step deeper. A double click or Enter on an entry
// makes it the current folder.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  // A Linux path, without a trailing "/" except for the root.
  const std::string& Directory() const { return dir_; }
  // Moves to dir (made absolute and clean); false, with nothing changed,
  // when it is no readable folder.
  bool SetDirectory(const std::string& dir);
  // The folder an entry stands for.
  std::string EntryPath(int row) const;
  // Typing a folder's first letters highlights it: the search skips the
  // blanks that indent the entries.
  void keyboardSearch(const QString& search) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Fill();
  std::string dir_;
  QString typed_;          // the letters typed so far
  qint64 typed_at_ = -1;   // when the last one came (ms), -1 = never
};

// The path of a new folder name inside dir: one "/" between them, none
// added after the root's.
std::string JoinFolder(const std::string& dir, const std::string& name);

class TFseldir : public QDialog {
  Q_OBJECT

 public:
  explicit TFseldir(QWidget* parent = nullptr);

  // The chosen folder (a Linux path).
  std::string Directory() const { return DirectoryListBox1->Directory(); }

  void makedirbtnClick();
  void DriveComboBox1Change();

  // Asks for the new folder's name ("Make Directory"); false when
  // cancelled. Tests replace it.
  std::function<bool(std::string& name)> AskName;

  TDirectoryListBox* DirectoryListBox1;
  QWidget* Panel1;
  QComboBox* DriveComboBox1;
  QWidget* Panel2;
  QPushButton* POK;
  QPushButton* PCancel;
  QPushButton* makedirbtn;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FillDrives();
};
