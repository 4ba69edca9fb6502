// Tpublication: the editor of one publication, a tool window owned by the
// main window. A page control with the tabs Files (the file outline),
// Interface, Font, Search and Setup, a progress panel for the compiler and a
// help button. It shows the project's publication (TAuthoringProject) and
// hands the author's acts to it: the settings are edited in the controls,
// which CollectSettings and ShowSettings turn into the settings list's
// fields and back. The window is the host of the project and the authoring
// core while they work for it: messages, questions, the progress panel with
// its Cancel button, the open dialog and previews.
#pragma once

#include <string>

#include <QDialog>
#include <QWidget>

#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/settings_list.h"
#include "authoring/gui/authoring_commands.h"
#include "engine/view/message_box_host.h"
#include "platform/gui/bitmap.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QToolButton;
class TAnimated;
class TAuthoringProject;
class TDocViewer;

// The compile progress panel: "Compiling publication...", the progress
// text and Cancel. Shown application-modal while a compile runs, so that
// nothing but Cancel can be used; Escape and the window's close button
// press Cancel too.
class TProgressPanel : public QDialog {
  Q_OBJECT

 public:
  explicit TProgressPanel(QWidget* parent);
  QLabel* Label7;
  QLabel* aviso;
  QPushButton* CancelBtn;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class TPublicationForm : public QWidget, public IAuthoringHost {
  Q_OBJECT

 public:
  // main: the main window, whose project the window shows.
  TPublicationForm(IAuthoringCommands& main, QWidget* parent);
  ~TPublicationForm() override;

  // ---- the publication
  // Shows the outline again after it was changed directly.
  void RefreshOutline();
  // The change handler of the controls that hold settings.
  void cambia();
  // The project's caption as the window's title: "" for a publication
  // never saved, else the project file's name + " | " + the publication
  // directory. SetCaption gives the project that caption first.
  void SetCaption(const std::string& caption);

  // The settings in the controls, with those the project holds alone.
  TPublicationSettings CollectSettings() const;
  // Shows s, which becomes the project's.
  void ShowSettings(const TPublicationSettings& s);

  // Shows the project's new publication from the folder of its home page
  // (nuevaPub's part): its outline with the home page selected.
  void ShowNewPublication();
  // Saves to the project file (grabar): the caption, the changed flag and
  // the reopen list follow. False when nothing was saved.
  bool Save(const std::string& file);
  // Reads a project file (abrepub). False, with an error box, when it is
  // not one.
  bool Open(const std::string& file);
  // The publication's changes offered for saving (the close question);
  // false when the user cancelled or saving failed.
  bool SaveBeforeClose();
  // Every setting back to those of a new publication; unchanged, never
  // saved (the wizard's "new" in an open window).
  void ResetToDefaults();
  // Compiles into target (stored form); how it ended (Refused when a
  // compile is already running or a text cannot be stored).
  TCompileResult Compile(const std::string& target);
  // Brings the tab of that object name ("Files", "Inter", ...) to the front.
  void ShowTab(const char* name);

  // ---- handlers
  void HomeBtnClick();
  void editbtnClick();
  void refrescaRelocate(bool right_button);
  void DelBtnClick();
  void ViewBtnClick();
  enum class TPictureEdit { Logo, Header, Footer, Splash };
  void logobClick(TPictureEdit which);
  void cargaLogo(const std::string& file);
  void resetlogoClick();
  void iconbClick();
  void halClick();
  void falClick();
  void fontbClick();
  void colorclick(bool link);
  void CFullSClick();
  void MessagesClick();
  void helpbClick();
  void LockBtnClick();
  void UnlockBtnClick();
  void CancelBtnClick();
  // The outline item selected (1-based; 0 for none) and selecting one.
  int SelectedItem() const;
  void SelectItem(int n);

  // ---- IAuthoringHost
  TMsgAnswer MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) override;
  void SetBusy(bool busy) override;
  void ShowProgress(bool visible) override;
  void SetProgressText(const std::string& text) override;
  bool ProcessMessagesAndCheckCancel() override;
  bool OpenFilesDialog(const std::string& filter, const std::string& initial_dir, const std::string& file_name,
                       std::vector<std::string>& files) override;
  void FocusExternalSetting() override;
  void PreviewFile(const std::string& path, int file_class) override;
  void StartProgram(const std::string& program, const std::vector<std::string>& args) override;

  // ---- controls (named as the form names them)
  QTabWidget* PageControl1;
  QWidget *Files, *Inter, *Font, *Search, *Setup;
  QTreeWidget* Out1;
  QToolButton *DelBtn, *ViewBtn, *addbtn, *editbtn, *HomeBtn;
  QCheckBox *_open, *_print, *_COPY, *_vga, *_status, *_URL, *_menu, *toolbar;
  QLineEdit *nombre, *logo, *_header, *_footer, *_splash, *_mainframe, *ewelcome;
  QPushButton *logob, *bheader, *bfooter, *bsplash, *resetlogo, *hal, *fal, *Messages;
  QComboBox* CLan;
  TAnimated* anilogo;
  QLabel *_left, *_center, *_right;
  TDocViewer* Viewer;
  QPushButton *fontb, *linkb, *backgroundb;
  QRadioButton *CFullS, *CKS, *CBS, *CKM, *CFM;
  QListWidget* findlist;
  QPushButton *FindexcBtn, *FindincBtn;
  QLineEdit *group, *icon, *path, *Speech, *icofile, *inifile, *externo;
  QPushButton* iconB;
  QLabel *customico, *pubico;
  QPushButton* helpb;
  TProgressPanel* mensaje;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildFilesTab();
  void BuildInterfaceTab();
  void BuildFontTab();
  void BuildSearchTab();
  void BuildSetupTab();
  void cargatexto();
  void ConnectChanges();
  void LoadSamplePage();
  void ajustaHal();
  void ajustafal();
  void UpdateSearchMethods();
  void ShowIcon(const std::string& file, bool report);
  void ShowExclusions(const std::vector<std::string>& list);
  std::vector<std::string> Exclusions() const;
  void ApplyTrimmed(const TPublicationSettings& s);
  // The picture and icon edits show a file as its Linux path, from its
  // start; the settings keep the stored form (a Linux path typed or shown
  // is stored, anything else is kept as typed).
  static void ShowPathIn(QLineEdit* edit, const std::string& path);
  static std::string PathIn(const QLineEdit* edit);
  // The settings kept as Windows-1252 text: true when they can all be
  // stored; otherwise the first one with characters that encoding cannot
  // hold is shown, those characters are named, and the result is false.
  bool TextsStorable();
  // Characters that Windows-1252 has no byte for, and the field (by its
  // caption) that holds them.
  static std::string UnstorableMessage(const QString& missing, const QString& field);
  // The caption of the label that names field.
  QString FieldCaption(const QWidget* field) const;

  IAuthoringCommands& main_;
  TAuthoringProject& project_;
  // The font preview's host: a failure there shows in a message box.
  TMessageBoxHost preview_host_;
};
