// TMainForm: the authoring program's main window, a multiple-document frame
// (black client area) whose children are the page previews. It owns the
// program-wide state: the settings file with the reopen list and the
// external editors, the one publication window, the File, Window and Help
// menus and the vertical tool bar, and the names of the open project and
// of the last compile.
#pragma once

#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "authoring/gui/authoring_ini.h"
#include "authoring/gui/authoring_paths.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TPublicationForm;
class TPreviewForm;
class THelpvisor;
class QTimer;
class TFWizard;
class TFWiz1;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(const TAuthoringPaths& paths, QWidget* parent = nullptr);
  ~TMainForm() override;

  static constexpr const char* kVersion = "2.65";

  // ---- commands
  void New1Click();
  void NewWizard1Click();
  void Open1Click();
  void Save1Click();
  void saveBtnClick();
  // Save as: false when nothing was saved (cancelled, refused or failed).
  bool Saveas1Click();
  void Compile1Click();
  void setupbtnClick();
  void Preferences1Click();
  void Exit1Click();
  void reabrir(int index);
  void TileVertical1Click();
  void TileHorizontal1Click();
  void Cascade1Click();
  void helpin1Click();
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
  void SetChooserFlag(bool on) { chooser_flag_ = on; }
  bool ChooserFlag() const { return chooser_flag_; }
  // The chooser closed: the commands can be used.
  void ChooserClosed();

  // ---- routines the other windows use
  // seleccionaHTM: asks for a home page; true with its stored path.
  bool seleccionaHTM(const std::string& title, std::string& chosen);
  void nuevaPub(const std::string& home);
  void abrirPub(const std::string& file);
  void closePub();
  // Shows a help page in the one help window, made (with "01.htm" in its
  // index pane) when none is open; a missing help file is reported instead.
  void helpV(const std::string& page);
  THelpvisor* HelpWindow() const;
  // Creates and shows the publication window, its directory the current one.
  TPublicationForm* crearPublicationForm();
  TFWizard* Wizard() const;
  TFWiz1* Chooser() const;
  void agregarReopen(const std::string& name);
  // Writes folivane.ini with settings (the program's own by default); a
  // failure is shown, with the file and the reason, not raised. False then.
  bool WriteIni();
  bool WriteIni(const TAuthoringSettings& settings);
  // A preview window for a file of the outline.
  TPreviewForm* ShowPreview(const std::string& path, int file_class);
  // Closes the publication window (it asks its own save question); true
  // when no publication window is open afterwards.
  bool ClosePublication();
  // Called by the publication window when it goes.
  void PublicationClosed(TPublicationForm* form);

  // ---- state
  TPublicationForm* Publication() const;
  const TAuthoringPaths& Paths() const { return paths_; }
  TAuthoringSettings& Settings() { return settings_; }
  const std::string& ProjectFile() const { return project_file_; }
  const std::string& HomePageDir() const { return home_page_dir_; }
  void SetHomePageDir(const std::string& d) { home_page_dir_ = d; }
  const std::string& CompileTarget() const { return compile_target_; }
  // The folder a dialog of the open project starts in (a Linux path):
  // first when it is an existing folder, else the project's folder, else
  // the publication's (its home page's folder for a new one), else the
  // user's home folder.
  std::string DialogFolder(const std::string& first) const;
  // Where the compile's dialog starts, and the dialog that adds compiled
  // publications to a setup.
  std::string CompileFolder() const { return DialogFolder(compile_dir_); }
  // The setup folder offered by the folder chooser: the last one a setup
  // was made in, else DialogFolder's choice. A build that finished makes
  // its folder the one offered next.
  std::string SetupFolderToOffer() const { return DialogFolder(setup_folder_); }
  void SetupMadeIn(const std::string& folder) { setup_folder_ = folder; }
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
  void ajustaReopen();
  void Tile(bool vertical);
  // A name from a file dialog in the stored form.
  static std::string Stored(const std::string& chosen);

  TAuthoringPaths paths_;
  TAuthoringSettings settings_;
  QMdiArea* mdi_;
  QPointer<TPublicationForm> publication_;
  QPointer<THelpvisor> help_;  // the help window, while one is open
  QPointer<TFWizard> wizard_form_;
  QPointer<TFWiz1> chooser_;
  bool chooser_flag_ = false;
  std::string project_file_;
  std::string home_page_dir_;
  std::string project_dir_;
  std::string compile_target_;  // the compile's save dialog: file name
  std::string compile_dir_;     // and initial directory
  std::string setup_folder_;    // the folder of the last setup made (a Linux path)
  std::string open_file_;       // the project open dialog's file name
};
