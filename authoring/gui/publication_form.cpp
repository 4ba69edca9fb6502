// The publication window: its controls, captions and change handlers.
#include "authoring/gui/publication_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "authoring/core/string_table.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/project/authoring_project.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/gui/ansi.h"
#include "platform/gui/file_names.h"
#include "platform/gui/name_rows.h"
#include "platform/gui/controls/animated.h"

namespace {

QString Q(const std::string& s) { return AnsiToQString(s); }
QString Res(int id) { return Q(loadResString(id)); }

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QLineEdit* Edit(QWidget* parent, const char* name) { return Named(new QLineEdit(parent), name); }

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  return Named(new QPushButton(caption, parent), name);
}

QLabel* Label(QWidget* parent, const QString& caption, QWidget* buddy = nullptr) {
  auto* l = new QLabel(caption, parent);
  if (buddy) l->setBuddy(buddy);
  return l;
}

// The sample page of the font preview.
const char* const kSampleLines[] = {
    "<center><h1>Heading</h1></center>", "<ul>Some normal text.",   "<li><a href=NoWhere>HotSpot Item</a>",
    "<li><b>Bold Text</b>",               "<li><i>Italicized Text</i>", "<li><code>Code Text</code>",
    "</ul> <hr>"};

}  // namespace

// ------------------------------------------------------------ progress

TProgressPanel::TProgressPanel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("mensaje");
  // Application-modal, so while the panel is up no other window of the program takes input and
  // only Cancel can be used.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  Label7 = Named(new QLabel(this), "Label7");
  aviso = Named(new QLabel(this), "aviso");
  // Plain text, so a progress line such as a file name holding '<' is shown literally and never
  // read as rich text.
  aviso->setTextFormat(Qt::PlainText);
  aviso->setAlignment(Qt::AlignCenter);
  // A minimum width keeps the panel from shrinking to fit a short progress text.
  aviso->setMinimumWidth(200);
  CancelBtn = Named(new QPushButton(this), "CancelBtn");
  layout->addWidget(Label7, 0, Qt::AlignCenter);
  layout->addWidget(aviso);
  layout->addWidget(CancelBtn, 0, Qt::AlignCenter);
}

// Escape reaches QDialog::reject; routing it through CancelBtn->click() emits clicked, so the same
// cancel handler the form connected runs instead of the dialog just hiding.
void TProgressPanel::reject() { CancelBtn->click(); }

void TProgressPanel::closeEvent(QCloseEvent* e) {
  // Ignoring the close keeps the panel up; the click then runs the form's cancel handler, which
  // alone decides what happens next.
  e->ignore();
  CancelBtn->click();
}

// ------------------------------------------------------------ the form

TPublicationForm::TPublicationForm(IAuthoringCommands& main, QWidget* parent)
    : QWidget(parent, Qt::Tool), main_(main), project_(main.Project()) {
  setObjectName("publication");
  // A closed window is deleted, so its destructor runs on close and any pointer kept to it is
  // dangling afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1, 1);
  // The build order fixes the tab order Files, Interface, Font, Search, Setup (indexes 0 to 4);
  // ShowTab and helpbClick look tabs up by object name, so they do not depend on it.
  BuildFilesTab();
  BuildInterfaceTab();
  BuildFontTab();
  BuildSearchTab();
  BuildSetupTab();
  auto* bottom = new QHBoxLayout();
  helpb = Button(this, "helpb", QStringLiteral("Help"));
  // Fixing the width to the size hint keeps the help button at its natural size at the right of
  // the bottom row.
  helpb->setFixedWidth(helpb->sizeHint().width());
  bottom->addStretch();
  bottom->addWidget(helpb);
  layout->addLayout(bottom);
  // The panel must exist before cargatexto, which sets its Label7 and CancelBtn texts.
  mensaje = new TProgressPanel(this);
  // Escape and the panel's close button also arrive here, because both click CancelBtn.
  connect(mensaje->CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(helpb, &QPushButton::clicked, this, [this] { helpbClick(); });

  PageControl1->setCurrentIndex(0);
  // Needs every tab built: cargatexto finds labels with findChild by the names the Build functions
  // gave them, and a missing name would give a null pointer.
  cargatexto();
  // The signals connected here (textEdited, clicked, activated) fire only on user actions, so the
  // values ShowSettings puts into the controls next do not mark the publication changed.
  ConnectChanges();
  // The project's publication, a new one (ShowSettings also loads the
  // sample page and the built-in logo and shows the alignments).
  ShowSettings(project_.PublicationSettings());
  SetCaption(project_.Caption());
  // The logo view is one frame wide, so a strip of several frames shows one frame at a time; its
  // height is kept.
  anilogo->setFixedSize(kLogoFrameWidth, anilogo->height());
  resize(440, 470);
}

// The font preview goes while its host is whole.
TPublicationForm::~TPublicationForm() { delete Viewer; }

void TPublicationForm::BuildFilesTab() {
  // The tab page is created without a parent; addTab reparents it into the page control.
  Files = Named(new QWidget(), "Files");
  PageControl1->addTab(Files, QStringLiteral("Files"));
  auto* layout = new QVBoxLayout(Files);
  auto* buttons = new QHBoxLayout();
  // Each call appends a text-only tool button to the row, so the call order is the left-to-right
  // order of the buttons.
  auto tool = [this, buttons](const char* name, const char* caption) {
    auto* b = Named(new QToolButton(Files), name);
    b->setText(QString::fromLatin1(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(b);
    return b;
  };
  DelBtn = tool("DelBtn", "Remove");
  ViewBtn = tool("ViewBtn", "View");
  addbtn = tool("addbtn", "Rebuild");
  editbtn = tool("editbtn", "Edit");
  HomeBtn = tool("HomeBtn", "Home");
  buttons->addStretch();
  layout->addLayout(buttons);
  Out1 = Named(new QTreeWidget(Files), "Out1");
  // One column with no header, so the tree shows as a plain outline.
  Out1->setHeaderHidden(true);
  Out1->setColumnCount(1);
  ShowNamesWhole(Out1);
  layout->addWidget(Out1, 1);
  connect(DelBtn, &QToolButton::clicked, this, [this] { DelBtnClick(); });
  connect(ViewBtn, &QToolButton::clicked, this, [this] { ViewBtnClick(); });
  connect(editbtn, &QToolButton::clicked, this, [this] { editbtnClick(); });
  connect(HomeBtn, &QToolButton::clicked, this, [this] { HomeBtnClick(); });
  // A left click rebuilds; the right button is caught by the event filter installed next, which
  // relocates instead.
  connect(addbtn, &QToolButton::clicked, this, [this] { refrescaRelocate(false); });
  addbtn->installEventFilter(this);
  // Double-clicking an outline item does the same as the View button.
  connect(Out1, &QTreeWidget::itemDoubleClicked, this, [this] { ViewBtnClick(); });
}

void TPublicationForm::BuildInterfaceTab() {
  Inter = Named(new QWidget(), "Inter");
  PageControl1->addTab(Inter, QStringLiteral("Interface"));
  auto* layout = new QVBoxLayout(Inter);
  auto* top = new QFormLayout();
  nombre = Edit(Inter, "nombre");
  CLan = Named(new QComboBox(Inter), "CLan");
  ewelcome = Edit(Inter, "ewelcome");
  // The captions start empty and are set by cargatexto, which finds these labels by the names
  // Label1, Llan and Lwelcome.
  auto* title_label = Named(Label(Inter, QString(), nombre), "Label1");
  auto* lan_label = Named(Label(Inter, QString(), CLan), "Llan");
  auto* welcome_label = Named(Label(Inter, QString(), ewelcome), "Lwelcome");
  top->addRow(title_label, nombre);
  top->addRow(lan_label, CLan);
  top->addRow(welcome_label, ewelcome);
  layout->addLayout(top);

  auto* checks = new QGridLayout();
  auto check = [this](const char* name, const char* caption) {
    return Named(new QCheckBox(QString::fromLatin1(caption), Inter), name);
  };
  _open = check("_open", "Open button");
  _print = check("_print", "Print button");
  _COPY = check("_COPY", "Copy text");
  _vga = check("_vga", "Locked VGA mode");
  _status = check("_status", "Show Status Bar");
  _URL = check("_URL", "Show URL");
  _menu = check("_menu", "Show Menu Bar");
  toolbar = check("toolbar", "Show Toolbar");
  // Every box but _vga starts checked; box i goes to row i % 4 and column i / 4, so the first four
  // fill column 0, and _URL (i = 5) lands in row 1, column 1.
  QCheckBox* boxes[] = {_open, _print, _COPY, _vga, _status, _URL, _menu, toolbar};
  for (int i = 0; i < 8; ++i) {
    boxes[i]->setChecked(boxes[i] != _vga);
    checks->addWidget(boxes[i], i % 4, i / 4);
  }
  layout->addLayout(checks);

  auto* files = new QGridLayout();
  // The edit and button are taken by reference, so each call both creates the controls and stores
  // them in the form's fields.
  auto picture_row = [this, files](int row, const char* caption, QLineEdit*& edit, const char* edit_name,
                                   QPushButton*& button, const char* button_name) {
    edit = Edit(Inter, edit_name);
    button = Button(Inter, button_name, QStringLiteral("..."));
    button->setFixedWidth(28);
    files->addWidget(Label(Inter, QString::fromLatin1(caption), edit), row, 0);
    files->addWidget(edit, row, 1);
    files->addWidget(button, row, 2);
  };
  picture_row(0, "Logo:", logo, "logo", logob, "logob");
  picture_row(1, "Header:", _header, "_header", bheader, "bheader");
  picture_row(2, "Footer:", _footer, "_footer", bfooter, "bfooter");
  picture_row(3, "Splash:", _splash, "_splash", bsplash, "bsplash");
  // The main frame row has an edit only, with no browse button.
  _mainframe = Edit(Inter, "_mainframe");
  files->addWidget(Label(Inter, QStringLiteral("Main frame:"), _mainframe), 4, 0);
  files->addWidget(_mainframe, 4, 1);
  // hal and fal get no caption; ShowAlignment gives them the icon of the current alignment.
  hal = Button(Inter, "hal", QString());
  fal = Button(Inter, "fal", QString());
  for (QPushButton* b : {hal, fal}) {
    b->setFixedSize(28, 24);
    b->setIconSize(QSize(20, 16));
  }
  hal->setToolTip(QStringLiteral("Alignment of the header"));
  fal->setToolTip(QStringLiteral("Alignment of the footer"));
  // Column 3 puts each alignment button beside the row it belongs to: hal beside Header, fal
  // beside Footer, and the logo view beside Logo.
  files->addWidget(hal, 1, 3);
  files->addWidget(fal, 2, 3);
  anilogo = Named(new TAnimated(Inter), "anilogo");
  files->addWidget(anilogo, 0, 3, Qt::AlignLeft | Qt::AlignTop);
  layout->addLayout(files);

  auto* row = new QHBoxLayout();
  resetlogo = Button(Inter, "resetlogo", QStringLiteral("Reset logo"));
  Messages = Button(Inter, "Messages", QStringLiteral("Messages..."));
  row->addWidget(resetlogo);
  row->addWidget(Messages);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();

  // The alignment glyphs, kept in hidden images as the buttons' sources.
  auto glyph = [this](const char* name, const char* resource) {
    auto* l = Named(new QLabel(Inter), name);
    // Each glyph is loaded once here; ShowAlignment copies a label's pixmap into a button icon.
    l->setPixmap(QPixmap::fromImage(AuthoringBitmap(resource).Image()));
    l->hide();
    return l;
  };
  _left = glyph("_left", "ALIGNLEFT");
  _center = glyph("_center", "ALIGNCENTER");
  _right = glyph("_right", "ALIGNRIGHT");

  // Each browse button tells logobClick which edit its file dialog fills.
  connect(logob, &QPushButton::clicked, this, [this] { logobClick(TPictureEdit::Logo); });
  connect(bheader, &QPushButton::clicked, this, [this] { logobClick(TPictureEdit::Header); });
  connect(bfooter, &QPushButton::clicked, this, [this] { logobClick(TPictureEdit::Footer); });
  connect(bsplash, &QPushButton::clicked, this, [this] { logobClick(TPictureEdit::Splash); });
  connect(resetlogo, &QPushButton::clicked, this, [this] { resetlogoClick(); });
  connect(hal, &QPushButton::clicked, this, [this] { halClick(); });
  connect(fal, &QPushButton::clicked, this, [this] { falClick(); });
  connect(Messages, &QPushButton::clicked, this, [this] { MessagesClick(); });
}

void TPublicationForm::BuildFontTab() {
  Font = Named(new QWidget(), "Font");
  PageControl1->addTab(Font, QStringLiteral("Font"));
  auto* layout = new QVBoxLayout(Font);
  // The viewer reports through preview_host_, a member of this form, which is why the destructor
  // deletes the viewer before the form's members are destroyed.
  Viewer = Named(new TDocViewer(Font, preview_host_), "Viewer");
  layout->addWidget(Viewer, 1);
  auto* row = new QHBoxLayout();
  fontb = Button(Font, "fontb", QStringLiteral("Font..."));
  linkb = Button(Font, "linkb", QStringLiteral("Link color..."));
  backgroundb = Button(Font, "backgroundb", QStringLiteral("Background..."));
  row->addWidget(fontb);
  row->addWidget(linkb);
  row->addWidget(backgroundb);
  layout->addLayout(row);
  connect(fontb, &QPushButton::clicked, this, [this] { fontbClick(); });
  // Both colour buttons share colorclick; true picks the link colour, false the background.
  connect(linkb, &QPushButton::clicked, this, [this] { colorclick(true); });
  connect(backgroundb, &QPushButton::clicked, this, [this] { colorclick(false); });
}

void TPublicationForm::BuildSearchTab() {
  Search = Named(new QWidget(), "Search");
  PageControl1->addTab(Search, QStringLiteral("Search"));
  auto* layout = new QVBoxLayout(Search);
  auto* mode = Named(new QGroupBox(QStringLiteral("Search"), Search), "GroupBox1");
  auto* mode_layout = new QVBoxLayout(mode);
  // The three radio buttons share one group box, so they exclude each other; full text alone is
  // the starting choice.
  CFullS = Named(new QRadioButton(QStringLiteral("Only Full text search"), mode), "CFullS");
  CKS = Named(new QRadioButton(QStringLiteral("Only Keywords List founded in META"), mode), "CKS");
  CBS = Named(new QRadioButton(QStringLiteral("Both Keyword List and Full text search"), mode), "CBS");
  for (QRadioButton* r : {CFullS, CKS, CBS}) mode_layout->addWidget(r);
  CFullS->setChecked(true);
  layout->addWidget(mode);
  // A separate group box, so the default-method pair is exclusive among itself and independent of
  // the search-mode buttons; full text starts checked.
  auto* method = Named(new QGroupBox(QStringLiteral("Default method"), Search), "GroupBox2");
  auto* method_layout = new QHBoxLayout(method);
  CKM = Named(new QRadioButton(QStringLiteral("Keywords"), method), "CKM");
  CFM = Named(new QRadioButton(QStringLiteral("Full text search"), method), "CFM");
  method_layout->addWidget(CKM);
  method_layout->addWidget(CFM);
  CFM->setChecked(true);
  layout->addWidget(method);
  auto* excluded = Named(new QGroupBox(Search), "GroupBox3");
  auto* ex_layout = new QVBoxLayout(excluded);
  findlist = Named(new QListWidget(excluded), "findlist");
  ShowNamesWhole(findlist);
  // Extended selection lets several exclusions be picked at once; UnlockBtnClick removes every
  // selected row.
  findlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ex_layout->addWidget(findlist, 1);
  auto* row = new QHBoxLayout();
  // Empty captions here; cargatexto sets both texts and tooltips.
  FindexcBtn = Button(excluded, "FindexcBtn", QString());
  FindincBtn = Button(excluded, "FindincBtn", QString());
  row->addWidget(FindexcBtn);
  row->addWidget(FindincBtn);
  row->addStretch();
  ex_layout->addLayout(row);
  layout->addWidget(excluded, 1);
  // Only CFullS and CBS go through CFullSClick; CKS and the two method buttons reach cambia
  // through ConnectChanges.
  connect(CFullS, &QRadioButton::clicked, this, [this] { CFullSClick(); });
  connect(CBS, &QRadioButton::clicked, this, [this] { CFullSClick(); });
  connect(FindexcBtn, &QPushButton::clicked, this, [this] { LockBtnClick(); });
  connect(FindincBtn, &QPushButton::clicked, this, [this] { UnlockBtnClick(); });
}

void TPublicationForm::BuildSetupTab() {
  Setup = Named(new QWidget(), "Setup");
  PageControl1->addTab(Setup, QStringLiteral("Setup"));
  auto* layout = new QGridLayout(Setup);
  group = Edit(Setup, "group");
  icon = Edit(Setup, "icon");
  path = Edit(Setup, "path");
  Speech = Edit(Setup, "Speech");
  inifile = Edit(Setup, "inifile");
  icofile = Edit(Setup, "icofile");
  externo = Edit(Setup, "externo");
  const char* label_names[] = {"Label2", "Label3", "Label4", "Label5", "Label6"};
  QLineEdit* labelled[] = {group, icon, path, Speech, inifile};
  // Rows 0 to 4 hold the five labelled edits, spanning columns 1 and 2. The labels are named
  // Label2 to Label6 so cargatexto can give them their captions.
  for (int i = 0; i < 5; ++i) {
    layout->addWidget(Named(Label(Setup, QString(), labelled[i]), label_names[i]), i, 0);
    layout->addWidget(labelled[i], i, 1, 1, 2);
  }
  layout->addWidget(Label(Setup, QStringLiteral("Icon file:"), icofile), 5, 0);
  layout->addWidget(icofile, 5, 1);
  // The browse button takes column 2, which is why the icon-file edit spans only column 1.
  iconB = Button(Setup, "iconB", QStringLiteral("..."));
  iconB->setFixedWidth(28);
  layout->addWidget(iconB, 5, 2);
  layout->addWidget(Label(Setup, QStringLiteral("External images:"), externo), 6, 0);
  layout->addWidget(externo, 6, 1, 1, 2);
  externo->setToolTip(QStringLiteral("A folder beside the compiled publication for its images (E.g.: IMAGES)"));
  auto* icons = new QHBoxLayout();
  pubico = Named(new QLabel(Setup), "pubico");
  // pubico shows a fixed glyph at 24x24; customico is held at 32x32 for the icon ShowIcon shows.
  pubico->setPixmap(AuthoringGlyph("TOOLNEW").pixmap(24, 24));
  customico = Named(new QLabel(Setup), "customico");
  customico->setFixedSize(32, 32);
  icons->addWidget(pubico);
  icons->addWidget(customico);
  icons->addStretch();
  layout->addLayout(icons, 7, 0, 1, 3);
  // The stretch row below the icons keeps every row packed at the top of the tab.
  layout->setRowStretch(8, 1);
  connect(iconB, &QPushButton::clicked, this, [this] { iconbClick(); });
}

void TPublicationForm::cargatexto() {
  DelBtn->setToolTip(Res(84));
  ViewBtn->setToolTip(Res(85));
  addbtn->setToolTip(Res(86));
  editbtn->setToolTip(Res(87));
  HomeBtn->setToolTip(Res(88));
  mensaje->Label7->setText(Res(89));
  mensaje->CancelBtn->setText(Res(79));
  logob->setToolTip(Res(95));
  _open->setText(Res(97));
  _open->setToolTip(Res(98));
  _COPY->setText(Res(99));
  _COPY->setToolTip(Res(100));
  _print->setText(Res(101));
  _print->setToolTip(Res(102));
  _vga->setText(Res(103));
  _vga->setToolTip(Res(104));
  // findChild searches the whole form by object name, so these lookups rely on the names given in
  // the Build functions.
  findChild<QLabel*>("Label1")->setText(Res(105));
  nombre->setToolTip(Res(106));
  findChild<QGroupBox*>("GroupBox3")->setTitle(Res(121));
  FindexcBtn->setToolTip(Res(122));
  FindexcBtn->setText(Res(123));
  FindincBtn->setToolTip(Res(124));
  FindincBtn->setText(Res(125));
  const char* setup_labels[] = {"Label2", "Label3", "Label4", "Label5", "Label6"};
  QLineEdit* setup_edits[] = {group, icon, path, Speech, inifile};
  // Captions and tooltips come from consecutive string ids: entry i gets caption 126 + i and
  // tooltip 131 + i, so path (i = 2) gets 128 and 133.
  for (int i = 0; i < 5; ++i) {
    findChild<QLabel*>(setup_labels[i])->setText(Res(126 + i));
    setup_edits[i]->setToolTip(Res(131 + i));
  }
  findChild<QLabel*>("Lwelcome")->setText(Res(165));
  ewelcome->setToolTip(Res(166));
  findChild<QLabel*>("Llan")->setText(Res(167));
  CLan->setToolTip(Res(168));
  logo->setToolTip(Res(170));
  // Clearing first means a second call does not duplicate the languages; the list order is the
  // combo index order, and English is index 0.
  CLan->clear();
  for (const char* lan : {"English", "Spanish", "Dutch", "French", "Catalan", "German", "Italian"})
    CLan->addItem(QString::fromLatin1(lan));
  CLan->setCurrentIndex(0);
}

// Every control that holds a setting marks the publication changed when the
// user changes it (the open-button box, the welcome text and the INI file
// name included).
void TPublicationForm::ConnectChanges() {
  // textEdited, unlike textChanged, is not emitted by setText, so only typing marks a change.
  for (QLineEdit* e : {nombre, logo, _header, _footer, _splash, _mainframe, ewelcome, group, icon, path, Speech,
                       icofile, inifile, externo})
    connect(e, &QLineEdit::textEdited, this, [this] { cambia(); });
  // clicked, not toggled, so setChecked from code leaves the changed flag alone.
  for (QCheckBox* c : {_open, _print, _COPY, _vga, _status, _URL, _menu, toolbar})
    connect(c, &QCheckBox::clicked, this, [this] { cambia(); });
  connect(CLan, &QComboBox::activated, this, [this] { cambia(); });
  // CFullS and CBS are left out because their CFullSClick handler already calls cambia.
  for (QRadioButton* r : {CKS, CKM, CFM}) connect(r, &QRadioButton::clicked, this, [this] { cambia(); });
}

void TPublicationForm::LoadSamplePage() {
  // The sample is rebuilt from kSampleLines on each call, so after the viewer's default font or
  // colours change, reloading redraws it with the new defaults.
  TStringList sample;
  for (const char* line : kSampleLines) sample.Add(line);
  Viewer->LoadStrings(sample);
}

void TPublicationForm::cambia() { project_.cambia(); }

void TPublicationForm::ShowTab(const char* name) {
  const QString tab = QString::fromLatin1(name);
  // Matches object names (Files, Inter, Font, Search, Setup), not the visible titles; an unknown
  // name leaves the current tab in front.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->widget(i)->objectName() == tab) PageControl1->setCurrentIndex(i);
}

void TPublicationForm::SetCaption(const std::string& caption) {
  // The project receives the caption before the title is derived from it.
  project_.SetCaption(caption);
  // The project's name, then its folder as a Linux path.
  size_t bar = caption.find(" | ");
  std::string shown =
      bar == std::string::npos ? caption : caption.substr(0, bar + 3) + ShownPath(caption.substr(bar + 3));
  setWindowTitle(WindowName(shown));
}

// The rebuild button: the left button rebuilds (its click), the right one
// relocates, on its release over the button.
bool TPublicationForm::eventFilter(QObject* watched, QEvent* e) {
  // Only a button release on addbtn is examined; every other event takes the default path.
  if (watched == addbtn && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    // A right release inside the button relocates and is consumed. A right release outside does
    // nothing special, and a left release passes on, so the button's own clicked signal runs the
    // rebuild.
    if (me->button() == Qt::RightButton && addbtn->rect().contains(me->position().toPoint())) {
      refrescaRelocate(true);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}
