// Tpublication: the editor of one publication, a tool window owned by the
// main window. A page control with the tabs Files (the file outline),
// Interface, Font, Search and Setup, a progress panel for the compiler and a
// help button. The settings live in the controls; CollectSettings and
// ShowSettings turn them into the settings list's fields and back. The
// window is the authoring core's host while it works for it: messages,
// questions, the progress panel with its Cancel button, the open dialog and
// previews.
#pragma once

#include <memory>
#include <string>

#include <QDialog>
#include <QWidget>

#include "authoring/core/authoring_host.h"
#include "authoring/core/compiler.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "engine/view/message_box_host.h"
#include "platform/core/publication_program.h"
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
class TDocViewer;
class TMainForm;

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
  explicit TPublicationForm(TMainForm* main);
  ~TPublicationForm() override;

  // ---- the publication
  const std::string& Dir() const { return dir_; }
  void SetDir(const std::string& dir) { dir_ = dir; }
  // The programs of the publication the user agreed to start from its
  // previews; a new project (read, filled from a folder or reset) starts
  // with none, so it asks again.
  std::shared_ptr<TProgramApprovals> ProgramApprovals() const { return approvals_; }
  TOutline& Outline() { return outline_; }
  // Shows the outline again after it was changed directly.
  void RefreshOutline();
  bool Changed() const { return changed_; }
  void SetChanged(bool on) { changed_ = on; }
  void cambia() { changed_ = true; }
  // The window caption: "" for a publication never saved, else the project
  // file's name + " | " + the publication directory.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Compiling() const { return compiling_; }

  TPublicationSettings CollectSettings() const;
  void ShowSettings(const TPublicationSettings& s);

  // A new publication from the folder of its home page (nuevaPub's part).
  void FillFromFolder(const std::string& pub_dir, const std::string& home_name);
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
  // Compiles into target (a stored or Linux path); how it ended (Refused
  // when a compile is already running or a text cannot be stored).
  TCompileResult Compile(const std::string& target);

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
  void CancelBtnClick() { cancel_ = true; }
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

  // The header and footer alignments (1 left, 2 centre, 3 right) and the
  // two confirmation texts, which have no control of their own.
  int Hal() const { return hal_; }
  int Fal() const { return fal_; }
  const std::string& MenMail() const { return menmail_; }
  const std::string& MenUrl() const { return menurl_; }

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
  bool ConfirmRebuild();
  void Rebuild();

  TMainForm* main_;
  // The font preview's host: a failure there shows in a message box.
  TMessageBoxHost preview_host_;
  std::string dir_;
  std::shared_ptr<TProgramApprovals> approvals_ = std::make_shared<TProgramApprovals>();
  TOutline outline_;
  bool changed_ = false;
  bool outline_edited_ = false;  // items removed or the home page moved since the folder was read
  std::string caption_;
  int hal_ = 2, fal_ = 2;
  std::string menmail_, menurl_;
  bool compiling_ = false;
  bool cancel_ = false;
};
