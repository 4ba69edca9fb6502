// TMainForm: the authoring program's main window, a multiple-document frame
// (black client area) whose children are the page previews. It holds the
// open project (TAuthoringProject: the program's settings with the reopen
// list and the external editors, the project's names and the publication
// it edits) and shows it: the File, Window and Help menus and the vertical
// tool bar, the one publication window, the wizard, the setup window and
// the help window, which reach it through IAuthoringCommands.
#pragma once

#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "authoring/gui/authoring_commands.h"
#include "authoring/gui/authoring_ini.h"
#include "authoring/gui/authoring_paths.h"
#include "authoring/project/authoring_project.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class THelpvisor;
class QTimer;
class TFWizard;
class TFWiz1;

class TMainForm : public QMainWindow, public IAuthoringCommands {
  Q_OBJECT

 public:
  explicit TMainForm(const TAuthoringPaths& paths, QWidget* parent = nullptr);
  ~TMainForm() override;

  static constexpr const char* kVersion = "2.65";

  // ---- commands
  void New1Click();
  void NewWizard1Click() override;
  void Open1Click() override;
  void Save1Click();
  void saveBtnClick();
  bool Saveas1Click() override;
  void Compile1Click() override;
  void setupbtnClick() override;
  void Preferences1Click();
  void Exit1Click();
  void reabrir(int index);
  void TileVertical1Click();
  void TileHorizontal1Click();
  void Cascade1Click();
  void helpin1Click() override;
  void About1Click();
  // The state of Save and Save as (File menu opened, a key pressed).
  void File1Click();
  // The tiling commands are enabled with more than one preview open.
  void Window1Click();
  // Enables the menus and shows the tool bar (after the start-up chooser).
  void EnableCommands();
  // Once the window is up: makes the start-up chooser and starts the timer
  // that shows it.
  void StartUp();
  // The start-up chooser's timer: shows the chooser when its flag is set
  // (first tick only).
  void wizardTimer();
  void SetChooserFlag(bool on) override { chooser_flag_ = on; }
  bool ChooserFlag() const { return chooser_flag_; }
  // The chooser closed: the commands can be used.
  void ChooserClosed() override;

  // ---- routines
  bool seleccionaHTM(const std::string& title, std::string& chosen) override;
  void nuevaPub(const std::string& home) override;
  void abrirPub(const std::string& file);
  void closePub();
  // Shows a help page in the one help window, made (with "01.htm" in its
  // index pane) when none is open; a missing help file is reported instead.
  void helpV(const std::string& page) override;
  THelpvisor* HelpWindow() const;
  // Creates and shows the publication window on a publication of its own
  // in the current directory.
  TPublicationForm* crearPublicationForm() override;
  TFWizard* Wizard() const;
  TFWiz1* Chooser() const;
  // The reopen menu items show the reopen list.
  void ajustaReopen() override;
  // Writes folivane.ini with settings (the program's own by default); a
  // failure is shown, with the file and the reason, not raised. False then.
  bool WriteIni();
  bool WriteIni(const TAuthoringSettings& settings);
  TPreviewForm* ShowPreview(const std::string& path, int file_class) override;
  // Closes the publication window (it asks its own save question); true
  // when no publication window is open afterwards.
  bool ClosePublication();
  void PublicationClosed(TPublicationForm* form) override;

  // ---- state
  TPublicationForm* Publication() const override;
  TAuthoringProject& Project() override { return project_; }
  const TAuthoringPaths& Paths() const { return paths_; }
  // The folder a dialog of the open project starts in (a Linux path):
  // first when it is an existing folder, else the project's folder, else
  // the publication's (its home page's folder for a new one), else the
  // user's home folder.
  std::string DialogFolder(const std::string& first) const;
  std::vector<QMdiSubWindow*> Previews() const;
  QMdiArea* ClientArea() const { return mdi_; }

  // ---- controls
  QToolBar* butbar;
  QToolButton *npwbtn, *npbtn, *opbtn, *saveBtn, *compBtn, *setupbtn, *readmbtn;
  QMenu *File1, *Window1, *Help1;
  QAction *New1, *NewWizard1, *Open1, *Save1, *Saveas1, *Compile1, *setup1, *Preferences1, *Exit1;
  QAction* f[5];
  QAction *TileVertical1, *TileHorizontal1, *Cascade1, *helpin1, *About1;
  QTimer* wizard;  // shows the start-up chooser

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void cargaTexto();
  void Tile(bool vertical);

  TAuthoringPaths paths_;
  TAuthoringProject project_;
  QMdiArea* mdi_;
  QPointer<TPublicationForm> publication_;
  QPointer<THelpvisor> help_;  // the help window, while one is open
  QPointer<TFWizard> wizard_form_;
  QPointer<TFWiz1> chooser_;
  bool chooser_flag_ = false;
};
