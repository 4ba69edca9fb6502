// The main window's commands: new, open, save, compile, preferences, the
// reopen list, the preview windows, help and about.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>

#include "authoring/core/general.h"
#include "authoring/core/project_names.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/help_visor.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/modal_runner.h"
#include "authoring/gui/preview_form.h"
#include "authoring/gui/publication_form.h"
#include "authoring/gui/setup_disk_form.h"
#include "authoring/gui/small_dialogs.h"
#include "authoring/gui/splash_about.h"
#include "authoring/gui/wizard_form.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/owned_windows.h"
#include "platform/gui/screen.h"
#include "publication/setup_names.h"

namespace {

void Info(int id) { Dialogs().MessageDlg(loadResString(id), "", TMsgDlgType::mtInformation, mbOK); }
void Error(const std::string& text) { Dialogs().MessageDlg(text, "", TMsgDlgType::mtError, mbOK); }

}  // namespace

std::string TMainForm::DialogFolder(const std::string& first) const {
  return DialogStartFolder(project_.DialogFolders(first));
}

// ------------------------------------------------- the publication window

TPublicationForm* TMainForm::crearPublicationForm() {
  // A new publication starts in the current directory.
  project_.Start(addBackslash(LowerCase(StoredPath(GetCurrentDir()))));
  auto* form = new TPublicationForm(*this, this);
  publication_ = form;
  QPoint at = mdi_->mapToGlobal(QPoint(16, 16));
  form->move(at);
  ShowWithKeyboard(form);
  File1Click();
  return form;
}

bool TMainForm::ClosePublication() {
  if (!publication_) return true;
  publication_->close();
  return publication_ == nullptr;
}

void TMainForm::PublicationClosed(TPublicationForm* form) {
  if (publication_ == form) {
    publication_ = nullptr;
    project_.Close();
  }
  File1Click();
}

bool TMainForm::seleccionaHTM(const std::string& title, std::string& chosen) {
  TFileDialogOptions o;
  o.Filter = loadResString(35) + "*.htm;*.html";
  o.FileName = "*.htm;*.html";
  o.InitialDir = DialogFolder(project_.HomePageDir());
  o.Title = title;
  if (!Dialogs().OpenFile(o)) return false;
  if (!IsPageName(o.FileName)) {
    Info(178);
    return false;
  }
  chosen = storedName(o.FileName);
  return true;
}

void TMainForm::nuevaPub(const std::string& home) {
  project_.NewFromHomePage(home, *publication_);
  publication_->ShowNewPublication();
  File1Click();
}

void TMainForm::abrirPub(const std::string& file) {
  project_.WillOpen(file);
  if (FileExists(file)) {
    TPublicationForm* form = crearPublicationForm();
    bool opened;
    {
      TBusyCursor busy;
      opened = form->Open(file);
    }
    if (opened) {
      ajustaReopen();
    } else {
      project_.SetChanged(false);
      form->close();
    }
  }
  File1Click();
  update();
}

void TMainForm::closePub() {
  std::vector<QMdiSubWindow*> previews = Previews();
  for (auto it = previews.rbegin(); it != previews.rend(); ++it) (*it)->close();
}

// ---------------------------------------------------------------- commands

void TMainForm::New1Click() {
  if (!ClosePublication()) return;
  std::string home;
  if (!seleccionaHTM(loadResString(63), home)) return;
  crearPublicationForm();
  nuevaPub(home);
}

void TMainForm::NewWizard1Click() {
  if (!ClosePublication()) return;
  if (width() < 600 || height() < 400) showMaximized();
  // One wizard at a time: an open one starts over.
  if (wizard_form_) wizard_form_->close();
  wizard_form_ = new TFWizard(*this, this, butbar->isVisible() ? butbar->width() : 0);
  update();
}

void TMainForm::Open1Click() {
  if (!ClosePublication()) return;
  TFileDialogOptions o;
  o.Filter = loadResString(64);
  o.FileName = "*.pub";
  o.Title = loadResString(222);
  o.InitialDir = DialogFolder(project_.ProjectDir());
  if (!Dialogs().OpenFile(o)) return;
  abrirPub(storedName(o.FileName));
}

void TMainForm::Save1Click() {
  if (publication_) publication_->Save(project_.ProjectFile());
  File1Click();
}

void TMainForm::saveBtnClick() {
  if (!publication_) {
    Info(176);
    return;
  }
  if (!project_.Caption().empty()) Save1Click();
  else Saveas1Click();
}

bool TMainForm::Saveas1Click() {
  if (!publication_) return false;
  TFileDialogOptions o;
  o.Filter = loadResString(64);
  o.FileName = project_.SaveAsProposal();
  o.InitialDir = DialogFolder(project_.ProjectDir());
  o.ConfirmOverwrite = false;  // asked below, about the name with its extension
  if (!Dialogs().SaveFile(o)) return false;
  std::string name = TAuthoringProject::SaveAsName(o.FileName);
  if (FileExists(name)) {
    std::string q = ShownPath(name) + "\r\n" + loadResString(23) + "\r" + loadResString(24);
    if (Dialogs().MessageDlg(q, "", TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes) return false;
  }
  bool saved = publication_->Save(name);
  if (saved) project_.SavedAs(name);
  File1Click();
  return saved;
}

void TMainForm::Compile1Click() {
  if (!publication_) {
    Info(4);
    return;
  }
  if (project_.Compiling()) return;
  if (!project_.HasFiles()) {
    Error(loadResString(149));
    return;
  }
  TFileDialogOptions o;
  o.Filter = "Compiled publications|*.htz";
  // The last target is proposed; in its folder when the dialog starts
  // there, else by its name alone in the folder the dialog starts in.
  o.InitialDir = DialogStartFolder(project_.CompileFolders());
  o.FileName = project_.CompileProposal(o.InitialDir);
  o.ConfirmOverwrite = false;  // asked below, about the name with its extension
  if (!Dialogs().SaveFile(o)) return;
  std::string target = TAuthoringProject::CompileTargetName(o.FileName);
  if (FileExists(target)) {
    std::string q = ShownPath(target) + "\r\n" + loadResString(23) + "\r\n" + loadResString(24);
    if (Dialogs().MessageDlg(q, "", TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes) return;
    // The old publication stays until the new one replaces it: a cancelled
    // or failed compile leaves it as it was.
  }
  publication_->Compile(target);
}

void TMainForm::setupbtnClick() {
  if (project_.SetupClosesPreviews()) closePub();
  // One setup window at a time; it frees itself when closed.
  if (auto* open = findChild<TSetupDiskForm*>("fsetupd")) {
    open->Refresh();
    ShowWithKeyboard(open);
    return;
  }
  std::string viewer = paths_.Viewer.empty() ? paths_.ProgramDir + kViewerProgramFile : paths_.Viewer;
  auto* form = new TSetupDiskForm(this, viewer, paths_.ProgramDir + kSetupProgramFile, this);
  QRect area = geometry();
  form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
  form->show();
  form->Refresh();
}

void TMainForm::Preferences1Click() {
  TPreferencesDialog dialog(this);
  // The editors are programs and the filter matches file names: names,
  // kept as the file system holds them.
  dialog.editor->setText(ShownName(project_.Settings().HtmlEditor));
  dialog.bitmap->setText(ShownName(project_.Settings().BitmapEditor));
  dialog.filter->setText(ShownName(project_.Settings().Filter));
  if (RunModal(dialog) != QDialog::Accepted) return;
  TAuthoringSettings chosen = project_.Settings();
  chosen.HtmlEditor = FileSystemName(dialog.editor->text());
  chosen.BitmapEditor = FileSystemName(dialog.bitmap->text());
  chosen.Filter = LowerCase(FileSystemName(dialog.filter->text()));
  // The preferences change only once they are written: a settings file
  // that cannot be written is named, and the program goes on as before.
  if (WriteIni(chosen)) project_.Settings() = chosen;
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::reabrir(int index) {
  std::string missing;
  std::string file = project_.ReopenFile(index, missing);
  if (!missing.empty()) {
    ajustaReopen();
    Error(ShownPath(missing) + loadResString(2));
    return;
  }
  if (file.empty()) return;
  // One publication window at a time: the open one closes first.
  if (!ClosePublication()) return;
  abrirPub(file);
}

void TMainForm::TileVertical1Click() { Tile(true); }
void TMainForm::TileHorizontal1Click() { Tile(false); }
void TMainForm::Cascade1Click() { mdi_->cascadeSubWindows(); }

// Vertical tiling puts the previews side by side, horizontal tiling one
// above the other, each taking an equal share of the client area.
void TMainForm::Tile(bool vertical) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : Previews())
    if (!w->isMinimized()) windows.push_back(w);
  if (windows.empty()) return;
  QRect area = mdi_->viewport()->rect();
  int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    windows[static_cast<size_t>(i)]->showNormal();
    if (vertical) {
      int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
      windows[static_cast<size_t>(i)]->setGeometry(x0, 0, x1 - x0, area.height());
    } else {
      int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
      windows[static_cast<size_t>(i)]->setGeometry(0, y0, area.width(), y1 - y0);
    }
  }
}

void TMainForm::helpin1Click() {
  std::string help = paths_.HelpFile.empty() ? FindHelpFile(paths_.ProgramDir) : paths_.HelpFile;
  if (help.empty() || !FileExists(help)) {
    Error(loadResString(210));
    return;
  }
  helpV("02.htm");
}

void TMainForm::helpV(const std::string& page) {
  if (!help_) {
    std::string help = paths_.HelpFile.empty() ? FindHelpFile(paths_.ProgramDir) : paths_.HelpFile;
    if (help.empty() || !FileExists(help)) {
      Error(loadResString(210));
      return;
    }
    auto* window = new THelpvisor(help, this);
    help_ = window;
    window->OnClosed = [this, window] {
      if (help_ == window) help_ = nullptr;
    };
    window->show();
    window->loadStream("01.htm");
  }
  ShowWithKeyboard(help_);
  help_->loadStream(page);
}

THelpvisor* TMainForm::HelpWindow() const { return help_; }

void TMainForm::About1Click() {
  auto* box = new TAboutBox(this, kVersion);
  ShowWithKeyboard(box);
}

// ------------------------------------------------------------- previews

TPreviewForm* TMainForm::ShowPreview(const std::string& file, int file_class) {
  auto* preview = publication_ ? new TPreviewForm(project_.Dir(), project_.ProgramApprovals())
                               : new TPreviewForm(ExtractFilePath(file), nullptr);
  QMdiSubWindow* window = mdi_->addSubWindow(preview);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // The file's name first, then its folder: tiled previews are narrow,
  // and their titles would otherwise all show the same folders.
  const std::string shown = ShownPath(file);
  window->setWindowTitle(WindowName(ExtractFileName(shown) + " | " + ExtractFilePath(shown)));
  window->setWindowIcon(AuthoringGlyph("TOOLNEW"));
  window->resize(435, 300);
  QDir::setCurrent(ShownName(NativePath(ExtractFilePath(file))));
  try {
    preview->LoadFile(file, file_class);
  } catch (const Exception& e) {
    Error(e.Message());
  }
  window->show();
  TileHorizontal1Click();
  return preview;
}
