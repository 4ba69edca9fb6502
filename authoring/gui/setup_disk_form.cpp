#include "authoring/gui/setup_disk_form.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "authoring/core/string_table.h"
#include "authoring/gui/host_message.h"
#include "authoring/gui/main_form.h"
#include "authoring/gui/setup_folder_choice.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"

namespace {

QString Res(int id) { return AnsiToQString(loadResString(id)); }

template <class W>
W* Place(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

}  // namespace

TSetupDiskForm::TSetupDiskForm(TMainForm* main, const std::string& viewer, const std::string& installer,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main), viewer_(viewer), installer_(installer) {
  archiver_.Key = kSystemKey;
  setObjectName("fsetupd");
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(400, 417);
  BuildControls();
  cargatexto();
  disco->setCurrentIndex(0);
  AddCompileTarget();
  computasize();
}

void TSetupDiskForm::AddCompileTarget() {
  if (!main_) return;
  const std::string& target = main_->CompileTarget();
  if (target.empty() || !FileExists(target)) return;
  const std::vector<std::string> listed = Publications();
  if (std::find(listed.begin(), listed.end(), LowerCase(StoredPath(NativePath(target)))) != listed.end()) return;
  AddPublication(target);
  computasize();
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  builder.CheckPublications();
}

void TSetupDiskForm::BuildControls() {
  GroupBox1 = Place(new QGroupBox(this), "GroupBox1", 8, 6, 384, 190);
  pubList = Place(new QListWidget(GroupBox1), "pubList", 10, 22, 290, 134);
  pubList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  insertar = Place(new QPushButton(GroupBox1), "insertar", 308, 22, 66, 26);
  eraseBt = Place(new QPushButton(GroupBox1), "eraseBt", 308, 52, 66, 26);
  moveup = Place(new QPushButton(QString::fromUtf8("\u25B2"), GroupBox1), "moveup", 308, 96, 66, 26);
  movedown = Place(new QPushButton(QString::fromUtf8("\u25BC"), GroupBox1), "movedown", 308, 126, 66, 26);
  tamanio = Place(new QLabel(GroupBox1), "tamanio", 10, 162, 364, 20);

  auto* options = Place(new QGroupBox(QStringLiteral("Options"), this), "GroupBox2", 8, 202, 214, 138);
  copall = Place(new QRadioButton(QStringLiteral("Include Setup program"), options), "copall", 10, 22, 196, 22);
  coponlyhm = Place(new QRadioButton(QStringLiteral("Copy only FVViewer"), options), "coponlyhm", 10, 46, 196, 22);
  Panel1 = Place(new QFrame(options), "Panel1", 8, 74, 198, 56);
  Panel1->setFrameShape(QFrame::StyledPanel);
  hmcom = Place(new QRadioButton(QStringLiteral("Compress FVViewer"), Panel1), "hmcom", 6, 4, 188, 22);
  hmun = Place(new QRadioButton(QStringLiteral("Copy FVViewer uncompressed"), Panel1), "hmun", 6, 28, 188, 22);
  copall->setChecked(true);
  hmcom->setChecked(true);

  auto* disks = Place(new QGroupBox(QStringLiteral("Disks"), this), "GroupBox3", 228, 202, 164, 138);
  mediaOther = Place(new QRadioButton(QStringLiteral("Single disk"), disks), "mediaOther", 10, 22, 146, 22);
  mediaFloppy = Place(new QRadioButton(QStringLiteral("Several disks"), disks), "mediaFloppy", 10, 46, 146, 22);
  mediaOther->setChecked(true);
  disco = Place(new QComboBox(disks), "disco", 8, 74, 148, 26);
  disco->setEditable(true);
  for (const char* preset : kSetupDiskPresets) disco->addItem(AnsiToQString(preset));
  recalcula = Place(new QPushButton(QStringLiteral("Recalculate"), disks), "recalcula", 8, 104, 148, 26);

  tamanio2 = Place(new QLabel(this), "tamanio2", 12, 346, 380, 20);
  savebtn = Place(new QPushButton(this), "savebtn", 8, 376, 150, 32);
  readmbtn = Place(new QPushButton(QStringLiteral("Help"), this), "readmbtn", 302, 376, 90, 32);

  mensaje = Place(new QFrame(this), "mensaje", 50, 150, 300, 110);
  mensaje->setFrameShape(QFrame::Panel);
  mensaje->setFrameShadow(QFrame::Raised);
  mensaje->setAutoFillBackground(true);
  Label7 = Place(new QLabel(mensaje), "Label7", 12, 10, 276, 20);
  aviso = Place(new QLabel(mensaje), "aviso", 12, 36, 276, 20);
  CancelBtn = Place(new QPushButton(mensaje), "CancelBtn", 105, 68, 90, 28);
  mensaje->hide();

  connect(insertar, &QPushButton::clicked, this, [this] { openbtnClick(); });
  connect(eraseBt, &QPushButton::clicked, this, [this] { eraseBtClick(); });
  connect(moveup, &QPushButton::clicked, this, [this] { movedownClick(false); });
  connect(movedown, &QPushButton::clicked, this, [this] { movedownClick(true); });
  for (QRadioButton* b : {copall, coponlyhm}) connect(b, &QRadioButton::clicked, this, [this] { copallClick(); });
  for (QRadioButton* b : {hmun, hmcom, mediaFloppy, mediaOther})
    connect(b, &QRadioButton::clicked, this, [this] { hmunClick(); });
  connect(recalcula, &QPushButton::clicked, this, [this] { computasize(); });
  connect(disco, &QComboBox::currentIndexChanged, this, [this] { computasize(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(savebtn, &QPushButton::clicked, this, [this] { savebtnClick(); });
  connect(readmbtn, &QPushButton::clicked, this, [this] { readmbtnClick(); });
}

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
// form (lower case) for the build.
void TSetupDiskForm::AddPublication(const std::string& path) {
  std::string stored = LowerCase(StoredPath(NativePath(path)));
  auto* item = new QListWidgetItem(AnsiToQString(ShownPath(stored)), pubList);
  item->setData(Qt::UserRole, AnsiToQString(stored));
}

std::vector<std::string> TSetupDiskForm::Publications() const {
  std::vector<std::string> list;
  for (int i = 0; i < pubList->count(); ++i)
    list.push_back(QStringToAnsi(pubList->item(i)->data(Qt::UserRole).toString()));
  return list;
}

void TSetupDiskForm::Configure(TSetupBuilder& builder) {
  builder.Publications = Publications();
  builder.IncludeSetup = copall->isChecked();
  builder.CompressViewer = hmcom->isChecked();
  builder.SeveralDisks = mediaFloppy->isChecked();
  builder.DiskSizeText = QStringToAnsi(disco->currentText());
  builder.ViewerSource = viewer_;
  builder.InstallerSource = installer_;
  builder.ChooseFolder = [this](std::string& folder) {
    return ChooseSetupFolder(this, loadResString(70), folder);
  };
}

void TSetupDiskForm::openbtnClick() {
  TFileDialogOptions o;
  o.Filter = loadResString(66);
  o.FileName = "*.htz";
  o.Title = loadResString(67);
  o.MultiSelect = true;
  TDialogOwner owner(this);
  if (!Dialogs().OpenFile(o)) return;
  std::vector<std::string> files = o.Files.empty() ? std::vector<std::string>{o.FileName} : o.Files;
  if (files.empty() || !FileExists(files.front())) return;
  for (auto it = files.rbegin(); it != files.rend(); ++it) AddPublication(*it);
  computasize();
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  builder.CheckPublications();
}

void TSetupDiskForm::eraseBtClick() {
  for (int i = pubList->count() - 1; i >= 0; --i)
    if (pubList->item(i)->isSelected()) delete pubList->takeItem(i);
  computasize();
}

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

void TSetupDiskForm::copallClick() {
  bool setup = copall->isChecked();
  Panel1->setEnabled(setup);
  if (!setup) {
    mediaOther->setChecked(true);
    hmun->setChecked(true);
  }
  computasize();
}

void TSetupDiskForm::hmunClick() {
  Panel1->setEnabled(mediaOther->isChecked());
  if (mediaFloppy->isChecked()) {
    hmcom->setChecked(true);
    copall->setChecked(true);
  }
  computasize();
}

int64_t TSetupDiskForm::computasize() {
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  TSetupBuilder::TSizes sizes = builder.ComputeSize();
  tamanio->setText(AnsiToQString(sizes.size_text));
  tamanio2->setText(AnsiToQString(sizes.total_text));
  return sizes.total;
}

void TSetupDiskForm::savebtnClick() {
  if (building_) return;
  building_ = true;
  cancel_ = false;
  TSetupBuilder builder(archiver_, *this);
  Configure(builder);
  builder.Build();
  building_ = false;
}

void TSetupDiskForm::readmbtnClick() {
  if (main_) main_->helpV("_10.htm");
}

TMsgAnswer TSetupDiskForm::MessageBox(const std::string& text, TMsgKind kind, TMsgButtons buttons) {
  return ShowHostMessage(this, text, kind, buttons);
}

void TSetupDiskForm::SetBusy(bool busy) { SetScreenCursor(busy ? crHourGlass : crDefault); }

void TSetupDiskForm::ShowProgress(bool visible) {
  mensaje->setVisible(visible);
  if (visible) mensaje->raise();
  // While a build runs only its Cancel button answers.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != mensaje) w->setEnabled(!visible);
}

void TSetupDiskForm::SetProgressText(const std::string& text) {
  aviso->setText(AnsiToQString(text));
  aviso->repaint();
}

bool TSetupDiskForm::ProcessMessagesAndCheckCancel() {
  QApplication::processEvents();
  return cancel_;
}
