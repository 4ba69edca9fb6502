// The setup window (`Tfsetupd`, "Make Setup Disk"): the list of compiled
// publications, the options (installer included or not, the viewer
// compressed or not, one folder or several disk folders of a chosen size),
// the size estimates and the build, which the setup builder of the
// authoring core carries out with this window as its host.
#pragma once

#include <string>

#include <QWidget>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/setup_builder.h"
#include "authoring/gui/authoring_commands.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TSetupDiskForm : public QWidget, public IAuthoringHost {
  Q_OBJECT

 public:
  // main, the main window, may be null (tests): then no compile target is
  // offered and help is not available.
  TSetupDiskForm(IAuthoringCommands* main, const std::string& viewer, const std::string& installer,
                 QWidget* parent = nullptr);

  // Handlers.
  void openbtnClick();
  void eraseBtClick();
  void movedownClick(bool down);
  void copallClick();
  void hmunClick();
  int64_t computasize();
  void savebtnClick();
  void CancelBtnClick() { cancel_ = true; }
  void readmbtnClick();

  // Adds a publication to the list (shown as its Linux path, kept in the
  // stored form with its file name as it is on disk).
  void AddPublication(const std::string& path);
  // When the window opens (once it is shown, so that what the check says
  // opens over it) and when the open window is brought up again: listed
  // publications that no longer exist leave the list, and the main
  // window's last compiled publication, when it exists and is not listed
  // yet, is added and checked.
  void Refresh();
  std::vector<std::string> Publications() const;

  // ---- IAuthoringHost
  TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) override;
  void SetBusy(bool busy) override;
  void ShowProgress(bool visible) override;
  void SetProgressText(const std::string& text) override;
  bool ProcessMessagesAndCheckCancel() override;
  void StartProgram(const std::string&, const std::vector<std::string>&) override {}

  // Controls.
  QGroupBox* GroupBox1 = nullptr;
  QListWidget* pubList = nullptr;
  QPushButton *insertar = nullptr, *eraseBt = nullptr, *moveup = nullptr, *movedown = nullptr;
  QRadioButton *coponlyhm = nullptr, *copall = nullptr, *hmun = nullptr, *hmcom = nullptr;
  QFrame* Panel1 = nullptr;
  QRadioButton *mediaFloppy = nullptr, *mediaOther = nullptr;
  QComboBox* disco = nullptr;
  QPushButton* recalcula = nullptr;
  QLabel *tamanio = nullptr, *tamanio2 = nullptr;
  QLabel* minimo = nullptr;  // the smallest disk size that works, with several disks
  QFrame* mensaje = nullptr;
  QLabel *Label7 = nullptr, *aviso = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton *savebtn = nullptr, *readmbtn = nullptr;

 private:
  void BuildControls();
  void cargatexto();
  // The builder set from the controls.
  void Configure(TSetupBuilder& builder);

  IAuthoringCommands* main_;
  std::string viewer_, installer_;
  TArchiver archiver_;
  std::string chosen_folder_;  // the setup folder of the build running
  bool cancel_ = false;
  bool building_ = false;
};
