// The main window: its menus, tool bar, captions, reopen list and the
// multiple-document area of the previews.
#include "authoring/gui/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/publication_form.h"
#include "authoring/gui/wizard_form.h"
#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/gui/ansi.h"
#include "platform/gui/file_names.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/owned_windows.h"

namespace {

QString Q(const std::string& s) { return AnsiToQString(s); }
QString Res(int id) { return Q(loadResString(id)); }

// A file name as a menu caption: "&" would make a mnemonic.
QString MenuCaption(const std::string& name) {
  // Doubling each "&" makes Qt show it literally: a file named "R&D.pub" shows as R&D, not as "RD"
  // with an underlined D.
  return WindowName(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// The steps run in order: BuildMenus and BuildToolBar make the actions and buttons that
// cargaTexto, ajustaReopen and File1Click dereference, so those calls must stay after them.
TMainForm::TMainForm(const TAuthoringPaths& paths, QWidget* parent)
    : QMainWindow(parent), paths_(paths), project_(ReadAuthoringIni(paths.IniFile), paths.Viewer) {
  setObjectName("MainForm");
  // The publication window, the wizard, the setup window and the dialogs go
  // with the main window, never minimised on their own.
  KeepOwnedWindowsWithTheirProgram();
  RegisterAuthoringPictures();
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("ClientArea");
  mdi_->setBackground(QBrush(Qt::black));
  setCentralWidget(mdi_);
  BuildMenus();
  BuildToolBar();
  setWindowTitle(QStringLiteral("Folivane HTML ") + QString::fromLatin1(kVersion));
  cargaTexto();
  project_.Settings().Reopen.SetEntry(TReopenList::kShown, "");
  ajustaReopen();
  // Until the start-up chooser has closed, only it can be used.
  File1->setEnabled(false);
  Window1->setEnabled(false);
  Help1->setEnabled(false);
  butbar->hide();
  // The timer is only made here; StartUp starts it, and its slot stops it on the first tick.
  wizard = new QTimer(this);
  wizard->setObjectName("wizard");
  wizard->setInterval(200);
  connect(wizard, &QTimer::timeout, this, [this] { wizardTimer(); });
  File1Click();
  setWindowState(Qt::WindowMaximized);
}

TMainForm::~TMainForm() = default;

TPublicationForm* TMainForm::Publication() const { return publication_; }

void TMainForm::BuildMenus() {
  // Each action starts with empty text, which cargaTexto sets from the string table; the object
  // name lets a control be found by name.
  auto action = [this](QMenu* menu, const char* name, auto handler) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  File1 = menuBar()->addMenu(QString());
  File1->setObjectName("File1");
  New1 = action(File1, "New1", [this] { New1Click(); });
  New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  NewWizard1 = action(File1, "NewWizard1", [this] { NewWizard1Click(); });
  Open1 = action(File1, "Open1", [this] { Open1Click(); });
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1 = action(File1, "Save1", [this] { Save1Click(); });
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Saveas1 = action(File1, "Saveas1", [this] { Saveas1Click(); });
  File1->addSeparator();
  Compile1 = action(File1, "Compile1", [this] { Compile1Click(); });
  setup1 = action(File1, "setup1", [this] { setupbtnClick(); });
  File1->addSeparator();
  Preferences1 = action(File1, "Preferences1", [this] { Preferences1Click(); });
  File1->addSeparator();
  Exit1 = action(File1, "Exit1", [this] { Exit1Click(); });
  File1->addSeparator();
  // Five reopen items f0 to f4 stay hidden until ajustaReopen shows one per list entry; each
  // lambda captures its own index, so item 2 calls reabrir(2).
  for (int i = 0; i < 5; ++i) {
    f[i] = action(File1, ("f" + std::to_string(i)).c_str(), [this, i] { reabrir(i); });
    f[i]->setVisible(false);
  }
  // Recomputing Save and Save as each time the menu opens keeps them in step with the publication
  // window and the project's caption.
  connect(File1, &QMenu::aboutToShow, this, [this] { File1Click(); });

  Window1 = menuBar()->addMenu(QString());
  Window1->setObjectName("Window1");
  TileVertical1 = action(Window1, "TileVertical1", [this] { TileVertical1Click(); });
  TileHorizontal1 = action(Window1, "TileHorizontal1", [this] { TileHorizontal1Click(); });
  Cascade1 = action(Window1, "Cascade1", [this] { Cascade1Click(); });
  connect(Window1, &QMenu::aboutToShow, this, [this] { Window1Click(); });

  Help1 = menuBar()->addMenu(QString());
  Help1->setObjectName("Help1");
  helpin1 = action(Help1, "helpin1", [this] { helpin1Click(); });
  About1 = action(Help1, "About1", [this] { About1Click(); });
}

void TMainForm::BuildToolBar() {
  butbar = new QToolBar(this);
  butbar->setObjectName("butbar");
  butbar->setMovable(false);
  butbar->setIconSize(QSize(24, 24));
  addToolBar(Qt::LeftToolBarArea, butbar);
  // Same pattern as the menu actions: named, with a glyph from the authoring pictures, wired to
  // its handler on click.
  auto button = [this](const char* name, const char* glyph, auto handler) {
    auto* b = new QToolButton(butbar);
    b->setObjectName(name);
    b->setIcon(AuthoringGlyph(glyph));
    b->setAutoRaise(true);
    butbar->addWidget(b);
    connect(b, &QToolButton::clicked, this, handler);
    return b;
  };
  npwbtn = button("npwbtn", "TOOLWIZARD", [this] { NewWizard1Click(); });
  npbtn = button("npbtn", "TOOLNEW", [this] { New1Click(); });
  opbtn = button("opbtn", "TOOLOPEN", [this] { Open1Click(); });
  saveBtn = button("saveBtn", "TOOLSAVE", [this] { saveBtnClick(); });
  compBtn = button("compBtn", "TOOLCOMPILE", [this] { Compile1Click(); });
  setupbtn = button("setupbtn", "TOOLSETUP", [this] { setupbtnClick(); });
  readmbtn = button("readmbtn", "TOOLHELP", [this] { helpin1Click(); });
}

void TMainForm::cargaTexto() {
  File1->setTitle(Res(42));
  Window1->setTitle(Res(43));
  Help1->setTitle(Res(45));
  New1->setText(Res(46));
  NewWizard1->setText(Res(47));
  Open1->setText(Res(48));
  Save1->setText(Res(49));
  Saveas1->setText(Res(50));
  Compile1->setText(Res(51));
  setup1->setText(Res(52));
  Preferences1->setText(Res(53));
  Exit1->setText(Res(54));
  TileVertical1->setText(Res(55));
  TileHorizontal1->setText(Res(56));
  Cascade1->setText(Res(57));
  helpin1->setText(Res(60));
  About1->setText(Res(61));
  npwbtn->setToolTip(Res(36));
  npbtn->setToolTip(Res(37));
  opbtn->setToolTip(Res(38));
  compBtn->setToolTip(Res(39));
  setupbtn->setToolTip(Res(40));
  readmbtn->setToolTip(Res(60));
  saveBtn->setToolTip(Res(175));
}

void TMainForm::EnableCommands() {
  File1->setEnabled(true);
  Window1->setEnabled(true);
  Help1->setEnabled(true);
  butbar->show();
  File1Click();
}

void TMainForm::StartUp() {
  chooser_ = new TFWiz1(*this, this);
  wizard->start();
}

// Stopping first makes the 200 ms timer act once; chooser_ is a QPointer, so a chooser already
// deleted reads as null and is not shown.
void TMainForm::wizardTimer() {
  wizard->stop();
  if (chooser_flag_ && chooser_) {
    ShowWithKeyboard(chooser_);
  }
}

// Stopping the timer here keeps a tick still pending from showing a chooser that has already
// closed.
void TMainForm::ChooserClosed() {
  EnableCommands();
  wizard->stop();
}

TFWizard* TMainForm::Wizard() const { return wizard_form_; }
TFWiz1* TMainForm::Chooser() const { return chooser_; }

void TMainForm::ajustaReopen() {
  // Hiding all five first means a shorter list leaves no stale items; shown must hold at most five
  // names, one per item.
  for (QAction* a : f) a->setVisible(false);
  std::vector<std::string> shown = project_.Settings().Reopen.Shown();
  for (size_t i = 0; i < shown.size(); ++i) {
    f[i]->setText(MenuCaption(ShownPath(shown[i])));
    // The caption holds the shown path and the data holds the stored one as it is in the list.
    f[i]->setData(QByteArray::fromStdString(shown[i]));
    f[i]->setVisible(true);
  }
}

bool TMainForm::WriteIni() { return WriteIni(project_.Settings()); }

// Only Exception is caught here; any other exception still propagates to the caller.
bool TMainForm::WriteIni(const TAuthoringSettings& settings) {
  try {
    WriteAuthoringIni(paths_.IniFile, settings);
  } catch (const Exception& e) {
    // The message names the file and the system's reason.
    Dialogs().MessageDlg(loadResString(918) + e.Message(), "", TMsgDlgType::mtError, mbOK);
    return false;
  }
  return true;
}

void TMainForm::File1Click() {
  bool open = publication_ != nullptr;
  // Save needs a caption, that is a project already saved under a name; saveBtnClick uses the same
  // test to choose between Save and Save as.
  Save1->setEnabled(open && !project_.Caption().empty());
  Saveas1->setEnabled(open);
}

void TMainForm::Window1Click() {
  // With one preview the tiling and cascade commands are disabled; two or more enable all three.
  bool several = Previews().size() > 1;
  TileVertical1->setEnabled(several);
  TileHorizontal1->setEnabled(several);
  Cascade1->setEnabled(several);
}

// Refreshing before the base handler lets a shortcut such as Ctrl+S find Save enabled or disabled
// as the project now stands.
void TMainForm::keyPressEvent(QKeyEvent* e) {
  File1Click();
  QMainWindow::keyPressEvent(e);
}

std::vector<QMdiSubWindow*> TMainForm::Previews() const {
  // Creation order makes Tile place the oldest preview first, at the left or at the top.
  QList<QMdiSubWindow*> list = mdi_->subWindowList(QMdiArea::CreationOrder);
  return std::vector<QMdiSubWindow*>(list.begin(), list.end());
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // With no publication, stays is false and ClosePublication is not called; while compiling, the
  // window stays without asking; otherwise the publication window's own save question decides.
  bool stays = publication_ && (project_.Compiling() || !ClosePublication());
  // The settings are written whether or not the close goes ahead, so the reopen list and
  // preferences reach folivane.ini even when the window stays open.
  WriteIni();
  if (stays) {
    e->ignore();
    return;
  }
  e->accept();
}
