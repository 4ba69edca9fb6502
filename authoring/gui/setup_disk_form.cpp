/*
 * Builds the setup window and acts as host for the setup builder, which makes setup folders from
 * compiled publications. Each action that changes the list or the options creates a fresh
 * TSetupBuilder over the shared archiver_, fills it from the controls through Configure, and asks
 * it for size estimates, a publication check or the build. The list shows a display form of each
 * publication and keeps its stored path in UserRole for the builder. During a build, ShowProgress
 * disables everything except the progress panel, and ProcessMessagesAndCheckCancel lets Cancel or
 * a quit request stop the work. When main_ is null, every step that needs the project is skipped.
 */
#include "authoring/gui/setup_disk_form.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "authoring/core/project_names.h"
#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_paths.h"
#include "authoring/gui/host_message.h"
#include "authoring/gui/setup_folder_choice.h"
#include "authoring/project/authoring_project.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/file_names.h"
#include "platform/gui/name_rows.h"
#include "platform/gui/owned_windows.h"
#include "platform/gui/screen.h"

namespace {

// Res turns a resource string into a QString for the captions set in cargatexto.
QString Res(int id) { return AnsiToQString(loadResString(id)); }

// Place names a widget and gives it a fixed geometry; it is used for the progress panel's
// children, which sit outside any layout.
template <class W>
W* Place(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

}  // namespace

TSetupDiskForm::TSetupDiskForm(IAuthoringCommands* main, const std::string& viewer, const std::string& installer,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main),
      viewer_(viewer),
      installer_(installer) {
  // The key is set before any builder is made over archiver_.
  archiver_.Key = kSystemKey;
  setObjectName("fsetupd");
  // A tool window of the main window: above the program's own windows, not
  // above other programs (a setup program started from the folder it
  // made comes up over it).
  StayAboveProgram(this);
  // Opened for the user, it takes the keyboard from the main window.
  TakeKeyboardWhenShown(this);
  // Closing destroys the window object.
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  // Captions are set before the size is fixed, so the layout's size hint includes them.
  cargatexto();
  // The first preset is chosen and computasize is called directly: the combo is already at index 0
  // after its first addItem, so no index-change signal fires here.
  disco->setCurrentIndex(0);
  computasize();
  ensurePolished();
  // The window is fixed at the layout's hint, grown to at least 400×417. A hint of 380×450, for
  // example, gives 400×450.
  setFixedSize(layout()->sizeHint().expandedTo(QSize(400, 417)));
  // The progress panel is centred only after the window's size is fixed, because it is outside the
  // layout.
  mensaje->move((width() - mensaje->width()) / 2, (height() - mensaje->height()) / 2);
}

void TSetupDiskForm::Refresh() {
  bool dropped = false;
  // The loop runs backwards, so taking an item does not shift the rows not yet visited.
  for (int i = pubList->count() - 1; i >= 0; --i) {
    if (FileExists(pubList->item(i)->data(Qt::UserRole).toByteArray().toStdString())) continue;
    delete pubList->takeItem(i);
    dropped = true;
  }
  // Sizes are recomputed only when something was removed.
  if (dropped) computasize();
  if (!main_) return;
  const std::string& target = main_->Project().CompileTarget();
  if (target.empty() || !FileExists(target)) return;
  const std::vector<std::string> listed = Publications();
  // The target is compared in the same stored form AddPublication keeps, so a file already listed
  // is not added twice.
  if (std::find(listed.begin(), listed.end(), storedAsTyped(NativePath(target))) != listed.end()) return;
  AddPublication(target);
  computasize();
  // A fresh builder is configured with the new list, so the check covers the publication just
  // added.
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  builder.CheckPublications();
}

void TSetupDiskForm::BuildControls() {
  // Laid out, so that every caption shows whole; the constructor fixes the
  // window at the layout's size (never below the classic 400 x 417).
  auto named = [](auto* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  GroupBox1 = named(new QGroupBox(this), "GroupBox1");
  pubList = named(new QListWidget(GroupBox1), "pubList");
  pubList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ShowNamesWhole(pubList);
  // The list's minimum size keeps it usable within the fixed window.
  pubList->setMinimumSize(290, 134);
  insertar = named(new QPushButton(GroupBox1), "insertar");
  eraseBt = named(new QPushButton(GroupBox1), "eraseBt");
  moveup = named(new QPushButton(QString::fromUtf8("\u25B2"), GroupBox1), "moveup");
  movedown = named(new QPushButton(QString::fromUtf8("\u25BC"), GroupBox1), "movedown");
  for (QPushButton* b : {insertar, eraseBt, moveup, movedown}) b->setMinimumSize(66, 26);
  tamanio = named(new QLabel(GroupBox1), "tamanio");
  auto* list_grid = new QGridLayout(GroupBox1);
  // The list spans rows 0 to 4 of column 0. The stretch on row 2 pushes the move buttons to the
  // bottom, and tamanio spans both columns under everything.
  list_grid->addWidget(pubList, 0, 0, 5, 1);
  list_grid->addWidget(insertar, 0, 1);
  list_grid->addWidget(eraseBt, 1, 1);
  list_grid->setRowStretch(2, 1);
  list_grid->addWidget(moveup, 3, 1);
  list_grid->addWidget(movedown, 4, 1);
  list_grid->addWidget(tamanio, 5, 0, 1, 2);

  auto* options = named(new QGroupBox(QStringLiteral("Options"), this), "GroupBox2");
  copall = named(new QRadioButton(QStringLiteral("Include Setup program"), options), "copall");
  coponlyhm = named(new QRadioButton(QStringLiteral("Copy only FVViewer"), options), "coponlyhm");
  Panel1 = named(new QFrame(options), "Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  hmcom = named(new QRadioButton(QStringLiteral("Compress FVViewer"), Panel1), "hmcom");
  hmun = named(new QRadioButton(QStringLiteral("Copy FVViewer uncompressed"), Panel1), "hmun");
  // Default options: setup program included, viewer compressed, single disk below.
  copall->setChecked(true);
  hmcom->setChecked(true);
  auto* panel_box = new QVBoxLayout(Panel1);
  panel_box->setContentsMargins(6, 4, 6, 4);
  panel_box->addWidget(hmcom);
  panel_box->addWidget(hmun);
  auto* options_box = new QVBoxLayout(options);
  options_box->addWidget(copall);
  options_box->addWidget(coponlyhm);
  options_box->addWidget(Panel1);
  options_box->addStretch();

  auto* disks = named(new QGroupBox(QStringLiteral("Disks"), this), "GroupBox3");
  mediaOther = named(new QRadioButton(QStringLiteral("Single disk"), disks), "mediaOther");
  mediaFloppy = named(new QRadioButton(QStringLiteral("Several disks"), disks), "mediaFloppy");
  mediaOther->setChecked(true);
  disco = named(new QComboBox(disks), "disco");
  // The disk size can be typed. Configure reads currentText, and typing alone does not change the
  // current index, so Recalculate is how a typed size gets new estimates.
  disco->setEditable(true);
  for (const char* preset : kSetupDiskPresets) disco->addItem(AnsiToQString(preset));
  disco->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  recalcula = named(new QPushButton(QStringLiteral("Recalculate"), disks), "recalcula");
  // Beside the sizes: the smallest one that works, and why.
  minimo = named(new QLabel(disks), "minimo");
  minimo->setWordWrap(true);
  // Wrapped advice is limited to the combo's width so it never widens the Disks column.
  minimo->setMaximumWidth(disco->sizeHint().width());
  QSizePolicy keep_room = minimo->sizePolicy();
  // The label keeps its room when hidden, so the layout does not move when computasize shows or
  // hides it.
  keep_room.setRetainSizeWhenHidden(true);
  minimo->setSizePolicy(keep_room);
  minimo->hide();
  auto* disks_box = new QVBoxLayout(disks);
  disks_box->addWidget(mediaOther);
  disks_box->addWidget(mediaFloppy);
  disks_box->addWidget(disco);
  disks_box->addWidget(minimo);
  disks_box->addWidget(recalcula);
  disks_box->addStretch();

  tamanio2 = named(new QLabel(this), "tamanio2");
  savebtn = named(new QPushButton(this), "savebtn");
  savebtn->setMinimumSize(150, 32);
  readmbtn = named(new QPushButton(QStringLiteral("Help"), this), "readmbtn");
  readmbtn->setMinimumSize(90, 32);

  auto* middle = new QHBoxLayout;
  middle->addWidget(options, 1);
  middle->addWidget(disks);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(savebtn);
  bottom->addStretch();
  bottom->addWidget(readmbtn);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(8, 6, 8, 8);
  top->addWidget(GroupBox1);
  top->addLayout(middle);
  top->addWidget(tamanio2);
  top->addLayout(bottom);

  // The progress panel lies over the window's middle, outside the layout.
  mensaje = named(new QFrame(this), "mensaje");
  mensaje->setFrameShape(QFrame::Panel);
  mensaje->setFrameShadow(QFrame::Raised);
  mensaje->setAutoFillBackground(true);
  mensaje->resize(300, 110);
  Label7 = Place(new QLabel(mensaje), "Label7", 12, 10, 276, 20);
  aviso = Place(new QLabel(mensaje), "aviso", 12, 36, 276, 20);
  CancelBtn = Place(new QPushButton(mensaje), "CancelBtn", 105, 68, 90, 28);
  mensaje->hide();

  connect(insertar, &QPushButton::clicked, this, [this] { openbtnClick(); });
  connect(eraseBt, &QPushButton::clicked, this, [this] { eraseBtClick(); });
  // Both move buttons share one handler; false moves up.
  connect(moveup, &QPushButton::clicked, this, [this] { movedownClick(false); });
  connect(movedown, &QPushButton::clicked, this, [this] { movedownClick(true); });
  // The handlers are connected to clicked, which fires only on user clicks, so the setChecked
  // calls inside them do not start further handlers.
  for (QRadioButton* b : {copall, coponlyhm}) connect(b, &QRadioButton::clicked, this, [this] { copallClick(); });
  for (QRadioButton* b : {hmun, hmcom, mediaFloppy, mediaOther})
    connect(b, &QRadioButton::clicked, this, [this] { hmunClick(); });
  connect(recalcula, &QPushButton::clicked, this, [this] { computasize(); });
  connect(disco, &QComboBox::currentIndexChanged, this, [this] { computasize(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(savebtn, &QPushButton::clicked, this, [this] { savebtnClick(); });
  connect(readmbtn, &QPushButton::clicked, this, [this] { readmbtnClick(); });
}

// Only these captions come from resources; the options, disks and help texts are fixed literals in
// BuildControls.
void TSetupDiskForm::cargatexto() {
  setWindowTitle(Res(72));
  GroupBox1->setTitle(Res(73));
  insertar->setText(Res(74));
  insertar->setToolTip(Res(75));
  eraseBt->setText(Res(76));
  eraseBt->setToolTip(Res(77));
  Label7->setText(Res(78));
  CancelBtn->setText(Res(79));
  savebtn->setText(Res(80));
  savebtn->setToolTip(Res(81));
  tamanio2->setToolTip(Res(150));
  disco->setToolTip(Res(201));
}

// The list shows each publication as its Linux path and keeps its stored
// form for the build, with the file's own name as it is on disk: the setup
// folder gets the publication under that name.
void TSetupDiskForm::AddPublication(const std::string& path) {
  // The stored form is computed once and used for both the shown text and the UserRole data.
  std::string stored = storedAsTyped(NativePath(path));
  auto* item = new QListWidgetItem(WindowName(ShownPath(stored)), pubList);
  item->setData(Qt::UserRole, QByteArray::fromStdString(stored));
}

std::vector<std::string> TSetupDiskForm::Publications() const {
  std::vector<std::string> list;
  for (int i = 0; i < pubList->count(); ++i)
    list.push_back(pubList->item(i)->data(Qt::UserRole).toByteArray().toStdString());
  return list;
}

// Every builder gets its settings here. ChooseFolder starts from the project's setup folders
// (empty without main_), and chosen_folder_ is set only when the chooser is accepted.
void TSetupDiskForm::Configure(TSetupBuilder& builder) {
  builder.Publications = Publications();
  builder.IncludeSetup = copall->isChecked();
  builder.CompressViewer = hmcom->isChecked();
  builder.SeveralDisks = mediaFloppy->isChecked();
  builder.DiskSizeText = QStringToAnsi(disco->currentText());
  builder.ViewerSource = viewer_;
  builder.InstallerSource = installer_;
  builder.ChooseFolder = [this](std::string& folder) {
    folder = main_ ? DialogStartFolder(main_->Project().SetupFolders()) : std::string();
    if (!ChooseSetupFolder(this, loadResString(70), folder)) return false;
    chosen_folder_ = folder;
    return true;
  };
}

void TSetupDiskForm::openbtnClick() {
  TFileDialogOptions o;
  o.Filter = loadResString(66);
  o.FileName = "*.htz";
  o.Title = loadResString(67);
  // Without main_, DialogStartFolder gets an empty list.
  o.InitialDir = DialogStartFolder(main_ ? main_->Project().CompileFolders() : std::vector<std::string>());
  o.MultiSelect = true;
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o)) return;
  std::vector<std::string> files = o.Files.empty() ? std::vector<std::string>{o.FileName} : o.Files;
  // The dialog's result is dropped when it holds no file or its first file does not exist.
  if (files.empty() || !FileExists(files.front())) return;
  // Files are added in reverse of the order the dialog returned them.
  for (auto it = files.rbegin(); it != files.rend(); ++it) AddPublication(*it);
  computasize();
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  builder.CheckPublications();
}

// Every selected item is removed, going backwards so indices stay valid.
void TSetupDiskForm::eraseBtClick() {
  for (int i = pubList->count() - 1; i >= 0; --i)
    if (pubList->item(i)->isSelected()) delete pubList->takeItem(i);
  computasize();
}

// The current row moves one place only when it is selected and not already at the end in that
// direction. Selection is reset to the moved item, so repeated clicks keep moving it.
void TSetupDiskForm::movedownClick(bool down) {
  int i = pubList->currentRow();
  if (i < 0 || !pubList->item(i)->isSelected()) return;
  int j = down ? i + 1 : i - 1;
  if (j < 0 || j >= pubList->count()) return;
  QListWidgetItem* item = pubList->takeItem(i);
  pubList->insertItem(j, item);
  pubList->clearSelection();
  pubList->setCurrentRow(j);
  item->setSelected(true);
}

// Without the setup program, the viewer panel is disabled and single disk plus uncompressed viewer
// are forced.
void TSetupDiskForm::copallClick() {
  bool setup = copall->isChecked();
  Panel1->setEnabled(setup);
  if (!setup) {
    mediaOther->setChecked(true);
    hmun->setChecked(true);
  }
  computasize();
}

// The viewer panel is enabled only for a single disk. Several disks force a compressed viewer and
// the setup program included.
void TSetupDiskForm::hmunClick() {
  Panel1->setEnabled(mediaOther->isChecked());
  if (mediaFloppy->isChecked()) {
    hmcom->setChecked(true);
    copall->setChecked(true);
  }
  computasize();
}

// A builder is made from the controls, and both size texts are shown from its estimate. The advice
// label is visible only with several disks. The total is returned.
int64_t TSetupDiskForm::computasize() {
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  TSetupBuilder::TSizes sizes = builder.ComputeSize();
  tamanio->setText(AnsiToQString(sizes.size_text));
  tamanio2->setText(AnsiToQString(sizes.total_text));
  minimo->setText(AnsiToQString(builder.DiskSizeAdvice()));
  minimo->setVisible(builder.SeveralDisks);
  return sizes.total;
}

void TSetupDiskForm::savebtnClick() {
  // building_ blocks re-entry. Build runs events through ProcessMessagesAndCheckCancel, so a
  // second click could otherwise reach here mid-build.
  if (building_) return;
  building_ = true;
  // The cancel flag is reset so a Cancel from an earlier build does not stop this one.
  cancel_ = false;
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  // Cleared so that after Build it holds only a folder chosen during this build.
  chosen_folder_.clear();
  TSetupResult result = builder.Build();
  // The chooser offers this folder next time only once a setup was made in it.
  if (main_ && (result == TSetupResult::Done || result == TSetupResult::DoneWithErrors))
    main_->Project().SetupMadeIn(chosen_folder_);
  building_ = false;
}

void TSetupDiskForm::readmbtnClick() {
  if (main_) main_->helpV("_10.htm");
}

TMsgAnswer TSetupDiskForm::MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) {
  return ShowHostMessage(this, text, kind, buttons);
}

void TSetupDiskForm::SetBusy(bool busy) { SetScreenCursor(busy ? crHourGlass : crDefault); }

// Only direct children other than mensaje are disabled, so the panel and its Cancel button stay
// usable.
void TSetupDiskForm::ShowProgress(bool visible) {
  mensaje->setVisible(visible);
  if (visible) mensaje->raise();
  // While a build runs only its Cancel button answers.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != mensaje) w->setEnabled(!visible);
}

void TSetupDiskForm::SetProgressText(const std::string& text) {
  aviso->setText(WindowName(text));
  aviso->repaint();
}

// cancel_ is set by CancelBtnClick, which the Cancel click reaches through processEvents.
bool TSetupDiskForm::ProcessMessagesAndCheckCancel() {
  QApplication::processEvents();
  // A stop signal ends the program: the setup in progress stops first.
  return cancel_ || QuitRequested();
}
