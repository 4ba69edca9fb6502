#include "viewer/app/main_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>

#include "engine/frames/frame_viewer.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/owned_windows.h"
#include "platform/gui/screen.h"
#include "viewer/app/viewer_pictures.h"
#include "platform/gui/controls/animated.h"
#include "platform/gui/controls/flat_button.h"
#include "viewer/forms/local_form_handler.h"
#include "platform/gui/controls/url_label.h"
#include "viewer/publication/font_installer.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/utils/viewer_utils.h"
#include "platform/gui/process_fonts.h"

namespace {

// The captions of the toolbar in every language stand whole in the widths
// of their language: a small sans serif fitted to the pixels holds each
// word ("Imprimeix", "Chercher") in the 41 pixels a 45-wide button leaves,
// and a caption of two words that is wider still ("Chercher tout",
// "Localizar tudo") takes two lines.
void SetCaptionFont(TFlatButton& button) {
  button.Font().SetName("MS Sans Serif");
  button.Font().SetHeight(-9);
  button.Font().SetHinted(true);
  button.SetWordWrap(true);
}

// A link label standing in for a label of the about box takes that label's
// font (its face, size and style), underlined.
void TakeLabelFont(TUrlLabel& link, const QLabel& replaced) {
  const QFont f = replaced.font();
  link.Font().SetName(QStringToAnsi(f.family()));
  if (f.pointSize() > 0)
    link.Font().SetSize(f.pointSize());
  else
    link.Font().SetHeight(-f.pixelSize());
  link.Font().SetStyle((f.bold() ? fsBold : 0u) | (f.italic() ? fsItalic : 0u) | fsUnderline);
}

// The toolbar, status bar and about box are button-face panels whatever
// colour the window behind them has.
QPalette FacePalette() {
  QPalette pal = QApplication::palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::Button, QColor(192, 192, 192));
  pal.setColor(QPalette::ButtonText, Qt::black);
  return pal;
}

}  // namespace

TFontInstaller& TForm1::Fonts() {
  static TFontInstaller installer([](const std::string& bytes) { return AddProcessFont(bytes); });
  return installer;
}

// ----------------------------------------------------------------- set-up

// A publication's fonts count against its opening budget by the faces the
// font engine that adds them will load.
TForm1::TForm1(const std::string& program_dir, const std::vector<std::string>& args)
    : program_dir_(program_dir),
      session_(ProcessFontFaceCount),
      meta_([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
            [this](const std::string& target) { links_->MetaTarget(target); }) {
  setObjectName("Form1");
  // The search, zoom and video windows and the dialogs go with the main
  // window, never minimised on their own.
  KeepOwnedWindowsWithTheirProgram();
  FormCreate(args);
  WireLinks();
}

TForm1::~TForm1() {
  Tmeta_.SetEnabled(false);
  if (sound_) sound_->cierraMP1();
  abretimer_.SetEnabled(false);
  statusTimer_.SetEnabled(false);
  // The frame viewer goes while its host, this window, is whole (the
  // children of a window are deleted after its bases and members), and so
  // does a search window still open, whose end this window notes.
  delete search_window_;
  delete viewer_;
  viewer_ = nullptr;
  delete aboutViewer;
  aboutViewer = nullptr;
}

void TForm1::FormCreate(const std::vector<std::string>& args) {
  client_ = new QWidget(this);
  client_->setObjectName("ClientArea");
  // The window's colour is painted (eventFilter): a palette of its own
  // would give each widget of each page below it one too, and the style
  // would keep pictures of every page's scroll bars and controls.
  client_->setAttribute(Qt::WA_OpaquePaintEvent);
  client_color_ = clBlack;
  setCentralWidget(client_);
  // The panels are placed when the client area itself has its new size.
  client_->installEventFilter(this);
  MakeToolbar();
  MakeMenus();
  MakeAboutBox();
  MakePopup();
  cargaLogo(false);
  makeVi();
  setWindowTitle(QString());
  move(0, 0);
  // Cursors 1 (tool buttons, logo) and 2 (pop-up note).
  SetCursorSlot(1, QCursor(Qt::PointingHandCursor));
  SetCursorSlot(2, QCursor(Qt::PointingHandCursor));
  Panel2->setFixedHeight(45);
  if (std::string failure = session_.PreparePrivateFolder(); !failure.empty())
    ShowMessage(failure, TMsgDlgType::mtError);
  abretimer_.SetEnabled(false);
  abretimer_.SetInterval(1000);
  abretimer_.SetOnTimer([this] { abretimerTimer(); });
  statusTimer_.SetEnabled(false);
  statusTimer_.SetInterval(5000);
  statusTimer_.SetOnTimer([this] { statusTimerTimer(); });
  Tmeta_.SetEnabled(false);
  TSubmit_.SetEnabled(false);
  TSubmit_.SetInterval(1500);
  open_dialog_.Title = "Open";
  open_dialog_.DefaultExt = "htz";
  // The dialog matches the extension whatever its case.
  open_dialog_.Filter = "Folivane Publications|*.htz";
  open_dialog_.InitialDir = program_dir_;
  ShowImages->setChecked(viewer_->Settings().ViewImages);
  viewer_->SetHistoryMaxCount(20);
  if (args.empty()) {
    buscapublicacion();
  } else {
    if (args.size() == 2) open_dialog_.InitialDir = ExtractFileDir(args[0]);
    open_dialog_.FileName = args[0];
    abretimer_.SetEnabled(true);
  }
  setWindowState(Qt::WindowMaximized);
  resize(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(800, 600));
}

void TForm1::makeVi() {
  // The window is the frame viewer's host (the engine callbacks below).
  viewer_ = new TFrameSetViewer(client_, *this);
  viewer_->setObjectName("Viewer");
  viewer_->ChangeSettings([](TViewerSettings& s) {
    s.ImageCacheCount = 0;
    s.ViewImages = true;
    s.DefFontSize = 12;
    s.DefFontName = "Times New Roman";
    s.NoSelect = false;
  });
  viewer_->SetHistoryMaxCount(20);
  viewer_->show();
  viewer_->lower();
}

void TForm1::MakeToolbar() {
  Panel2 = new QFrame(client_);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setAutoFillBackground(true);
  Panel2->setPalette(FacePalette());
  Panel2->hide();
  struct B {
    TFlatButton** field;
    const char* name;
    const char* glyph;
  };
  const B buttons[] = {{&homebutton, "homebutton", "TOOLHOME"},   {&backbutton, "backbutton", "TOOLBACK"},
                       {&forwardbutton, "forwardbutton", "TOOLFORWARD"}, {&findbtn, "findbtn", "TOOLFIND"},
                       {&FindAllBtn, "FindAllBtn", "TOOLFINDALL"}, {&printbtn, "printbtn", "TOOLPRINT"}};
  int x = 1;
  for (const B& b : buttons) {
    auto* button = new TFlatButton(Panel2);
    button->setObjectName(b.name);
    button->setGeometry(x, 2, 45, 42);
    button->SetBitmap(ViewerBitmap(b.glyph));
    SetCaptionFont(*button);
    button->SetShowHint(true);
    SetControlCursor(button, 1);
    *b.field = button;
    x += 45;
  }
  homebutton->OnClick = [this] { HomeButtonClick(); };
  backbutton->OnClick = [this] { retrocede(); };
  forwardbutton->OnClick = [this] { avanza(); };
  findbtn->OnClick = [this] { Find1Click(); };
  FindAllBtn->OnClick = [this] { Findall1Click(); };
  printbtn->OnClick = [this] { Print1Click(); };
  backbutton->SetEnabled(false);
  forwardbutton->SetEnabled(false);
  homebutton->SetEnabled(false);
  FontMBtn = new TFlatButton(Panel2);
  FontMBtn->setObjectName("FontMBtn");
  FontMBtn->setGeometry(271, 2, 21, 42);
  FontMBtn->SetCaption("<");
  FontPbtn = new TFlatButton(Panel2);
  FontPbtn->setObjectName("FontPbtn");
  FontPbtn->setGeometry(292, 2, 21, 42);
  FontPbtn->SetCaption(">");
  FontMBtn->OnClick = [this] { FontSize("FontMBtn"); };
  FontPbtn->OnClick = [this] { FontSize("FontPbtn"); };
  for (TFlatButton* b : {FontMBtn, FontPbtn}) {
    b->SetShowHint(true);
    SetControlCursor(b, 1);
  }
  Panel4 = new QFrame(Panel2);
  Panel4->setObjectName("Panel4");
  Panel4->resize(43, 43);
  Shape1 = new QFrame(Panel4);
  Shape1->setObjectName("Shape1");
  Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Shape1->setGeometry(0, 0, 43, 43);
  AnimImage1 = new TAnimated(Panel4);
  AnimImage1->setObjectName("AnimImage1");
  AnimImage1->setGeometry(1, 1, 41, 41);
  AnimImage1->SetInterval(170);
  SetControlCursor(AnimImage1, 1);
  AnimImage1->installEventFilter(this);

  Panel1 = new QFrame(client_);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAutoFillBackground(true);
  Panel1->setPalette(FacePalette());
  Panel1->setFixedHeight(19);
  Panel1->hide();
  StatusLabel = new QLabel(Panel1);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setTextFormat(Qt::PlainText);  // titles and addresses come from the publication
  StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusLabel->setGeometry(4, 1, 2000, 17);
}

void TForm1::MakeMenus() {
  auto item = [this](QMenu* menu, QAction*& field, const char* name, auto handler) {
    field = menu->addAction(QString());
    field->setObjectName(name);
    connect(field, &QAction::triggered, this, handler);
  };
  auto top = [this](QMenu*& field, const char* name) {
    field = menuBar()->addMenu(QString());
    field->setObjectName(name);
    field->menuAction()->setVisible(false);
  };
  top(File1, "File1");
  item(File1, Open1, "Open1", [this] { Openfile(); });
  Open1->setShortcut(QKeySequence("Ctrl+O"));
  item(File1, Print1, "Print1", [this] { Print1Click(TPrintSender::Menu); });
  Print1->setShortcut(QKeySequence("Ctrl+P"));
  File1->addSeparator();
  item(File1, Exit1, "Exit1", [this] { Exit1Click(); });
  connect(File1, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
  top(Edit2, "Edit2");
  item(Edit2, Find1, "Find1", [this] { Find1Click(); });
  Find1->setShortcut(QKeySequence("Ctrl+F"));
  item(Edit2, Findall1, "Findall1", [this] { Findall1Click(); });
  Findall1->setShortcut(QKeySequence("Ctrl+S"));
  N2 = Edit2->addSeparator();
  N2->setObjectName("N2");
  item(Edit2, CopyItem, "CopyItem", [this] { CopyItemClick(); });
  CopyItem->setShortcut(QKeySequence("Ctrl+C"));
  item(Edit2, SelectAllItem, "SelectAllItem", [this] { SelectAllItemClick(); });
  connect(Edit2, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
  top(Navigate1, "Navigate1");
  item(Navigate1, GoHome1, "GoHome1", [this] { HomeButtonClick(); });
  item(Navigate1, GoBack1, "GoBack1", [this] { retrocede(); });
  item(Navigate1, GoForward1, "GoForward1", [this] { avanza(); });
  N3 = Navigate1->addSeparator();
  N3->setObjectName("N3");
  N3->setVisible(false);
  item(Navigate1, Bookmarks1, "Bookmarks1", [] {});
  Bookmarks1->setVisible(false);
  top(options1, "options1");
  item(options1, ShowImages, "ShowImages", [this] { ShowImagesClick(); });
  ShowImages->setCheckable(true);
  ShowImages->setChecked(true);
  Fontsize1 = options1->addMenu(QString());
  Fontsize1->setObjectName("Fontsize1");
  item(Fontsize1, FontP1, "FontP1", [this] { FontSize("FontP1"); });
  FontP1->setShortcut(QKeySequence(Qt::Key_F4));
  item(Fontsize1, FontM1, "FontM1", [this] { FontSize("FontM1"); });
  FontM1->setShortcut(QKeySequence(Qt::Key_F3));
  top(help1, "help1");
  item(help1, Helpindex1, "Helpindex1", [] {});
  Helpindex1->setVisible(false);
  item(help1, About1, "About1", [this] { About1Click(); });
  menuBar()->setVisible(false);
}

void TForm1::MakeAboutBox() {
  aboutbox = new QFrame(client_);
  aboutbox->setObjectName("aboutbox");
  aboutbox->setFrameStyle(QFrame::Panel | QFrame::Raised);
  aboutbox->setAutoFillBackground(true);
  aboutbox->setPalette(FacePalette());
  aboutbox->resize(286, 212);
  aboutbox->hide();
  TitleLabel = new QLabel("Folivane Viewer", aboutbox);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setGeometry(16, 16, 254, 28);
  QFont big = TitleLabel->font();
  big.setPointSize(16);
  big.setBold(true);
  TitleLabel->setFont(big);
  VersionLabel = new QLabel(kVersion, aboutbox);
  VersionLabel->setObjectName("VersionLabel");
  VersionLabel->setGeometry(16, 52, 254, 18);
  CreditLabel = new QLabel("Traduction française : l'équipe Folivane", aboutbox);
  CreditLabel->setObjectName("CreditLabel");
  CreditLabel->setGeometry(16, 150, 254, 18);
  CreditLabel->hide();
  // The two link labels stand where the mail and web labels of the box are.
  MailLabel = new TUrlLabel(aboutbox);
  MailLabel->setObjectName("MailLabel");
  MailLabel->SetCaption("readers@folivane.example.org");
  MailLabel->SetURL(kMakerMail);
  MailLabel->move(16, 88);
  TakeLabelFont(*MailLabel, *VersionLabel);
  WebLabel = new TUrlLabel(aboutbox);
  WebLabel->setObjectName("WebLabel");
  WebLabel->SetCaption("folivane.example.org");
  WebLabel->SetURL(kMakerWeb);
  WebLabel->move(16, 112);
  TakeLabelFont(*WebLabel, *VersionLabel);
  Bcclose = new QPushButton("Close", aboutbox);
  Bcclose->setObjectName("Bcclose");
  Bcclose->setGeometry(105, 177, 75, 25);
  connect(Bcclose, &QPushButton::clicked, this, [this] { BccloseClick(); });
}

void TForm1::MakePopup() {
  popup = new QFrame(client_);
  popup->setObjectName("popup");
  popup->setFrameStyle(QFrame::Box | QFrame::Plain);
  popup->setAutoFillBackground(true);
  QPalette pal = popup->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 192));
  popup->setPalette(pal);
  popup->hide();
  popuptext = new QLabel(popup);
  popuptext->setObjectName("popuptext");
  popuptext->setTextFormat(Qt::PlainText);
  popuptext->setWordWrap(true);
  popuptext->setMargin(6);
  SetControlCursor(popuptext, 2);
  popuptext->installEventFilter(this);
}

void TForm1::buscapublicacion() {
  open_dialog_.FileName = OnlyPublicationIn(program_dir_);
  abretimer_.SetEnabled(true);
}

// ----------------------------------------------------------------- layout

void TForm1::PlaceChildren() {
  if (!client_) return;
  int w = client_->width(), h = client_->height();
  int top = 0, bottom = h;
  if (Panel2->isVisibleTo(client_)) {
    Panel2->setGeometry(0, 0, w, 45);
    Panel4->move(std::max(0, w - 43 - 2), 1);
    top = 45;
  }
  if (Panel1->isVisibleTo(client_)) {
    Panel1->setGeometry(0, h - 19, w, 19);
    bottom = h - 19;
  }
  viewer_->setGeometry(0, top, w, std::max(0, bottom - top));
  FormResize();
}

void TForm1::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }

void TForm1::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == client_ && e->type() == QEvent::Resize) PlaceChildren();
  if (watched == client_ && e->type() == QEvent::Paint) {
    QPainter painter(client_);
    painter.fillRect(static_cast<QPaintEvent*>(e)->rect(), ToQColor(client_color_));
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    if (watched == AnimImage1) LogoMouseUp();
    if (watched == popuptext) popuptextMouseUp();
  }
  return QMainWindow::eventFilter(watched, e);
}

bool TForm1::event(QEvent* e) {
  // A key on its way to the shortcuts passes here first (the focused page
  // leaves it to its window). The commands whose states follow the page all
  // have Ctrl shortcuts, so other keys (arrows scrolling a page with a long
  // selection) do not measure the selection again.
  if (e->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(e)->modifiers().testFlag(Qt::ControlModifier))
    UpdateCommandStates();
  return QMainWindow::event(e);
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
  popup->hide();  // any key takes the pop-up note away
  QMainWindow::keyReleaseEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
  // The search window goes with the main window; while it walks the pages
  // the close cancels the walk instead (the window is still in use).
  if (search_window_ && !search_window_->close()) {
    e->ignore();
    return;
  }
  // Timers off; the frame viewer, about viewer and lists go with the
  // window; the private folder goes with the program.
  Tmeta_.SetEnabled(false);
  statusTimer_.SetEnabled(false);
  sound_->cierraMP1();
  QMainWindow::closeEvent(e);
}

// ----------------------------------------------------------------- handlers

void TForm1::ShowMessage(const std::string& text, TMsgDlgType type) {
  // Message boxes show their text as plain text (platform/gui/dialogs).
  Dialogs().MessageDlg(text, "", type, mbOK);
}

void TForm1::abretimerTimer() {
  abretimer_.SetEnabled(false);
  SetScreenCursor(crDefault);
  openbtnClick();
}

void TForm1::openbtnClick() {
  SetScreenCursor(crDefault);
  if (!ExtractFileName(open_dialog_.FileName).empty() && FileExists(NativePath(open_dialog_.FileName))) {
    OpenPublication();
    return;
  }
  TFileDialogOptions o = open_dialog_;
  if (Dialogs().OpenFile(o)) {
    open_dialog_.FileName = o.FileName;
    OpenPublication();
  } else if (session_.PublicationsOpened() == 0) {
    terminated_ = true;
    QApplication::quit();
  }
}

void TForm1::Openfile() {
  aboutbox->hide();
  TFileDialogOptions o = open_dialog_;
  if (!Dialogs().OpenFile(o)) return;
  open_dialog_.FileName = o.FileName;
  OpenPublication();
}

void TForm1::ProcessingHandler(TObject*, bool processing) {
  if (processing) {
    forwardbutton->SetEnabled(false);
    backbutton->SetEnabled(false);
    for (QAction* a : {Print1, Find1, Findall1, SelectAllItem, Open1}) a->setEnabled(false);
    for (TFlatButton* b : {printbtn, findbtn, FindAllBtn, FontPbtn, FontMBtn}) b->SetEnabled(false);
    // A page being loaded disarms the refresh; a frame laid out again for
    // a new size (the window placed or maximised just after a publication
    // opened) leaves the shown page's refresh armed.
    if (viewer_->Loading()) Tmeta_.SetEnabled(false);
    return;
  }
  forwardbutton->SetEnabled(viewer_->FwdButtonEnabled());
  backbutton->SetEnabled(viewer_->BackButtonEnabled());
  for (TFlatButton* b : {FontPbtn, FontMBtn, homebutton}) b->SetEnabled(session_.IsOpen());
  Print1->setEnabled(session_.IsOpen() && session_.Options().PrintBut);
  SelectAllItem->setEnabled(session_.IsOpen());
  bool active = viewer_->CurrentFrameViewer() != nullptr;
  printbtn->SetEnabled(active);
  Find1->setEnabled(active);
  findbtn->SetEnabled(active);
  Findall1->setEnabled(true);
  FindAllBtn->SetEnabled(true);
  Open1->setEnabled(true);
  ShowDocTitle();
  SetScreenCursor(crDefault);
}

void TForm1::ShowDocTitle() {
  statusTimer_.SetEnabled(false);
  StatusLabel->setText(AnsiToQString(viewer_->GetDocTitle()));
}

std::string TForm1::StatusText() const { return QStringToAnsi(StatusLabel->text()); }

void TForm1::popuptextMouseUp() {
  popup->hide();
  // A click in the frame viewer may have made another frame the active one.
  bool active = viewer_->CurrentFrameViewer() != nullptr;
  printbtn->SetEnabled(active);
  findbtn->SetEnabled(active);
}

void TForm1::FormActivate() {
  if (search_window_ && search_window_->isVisible()) search_window_->raise();
  if (aboutbox->isVisible()) aboutbox->raise();
}

void TForm1::FormResize() {
  if (!aboutbox || !client_) return;
  aboutbox->move((client_->width() - aboutbox->width()) / 2, (client_->height() - aboutbox->height()) / 2);
}

// Print stays on while a publication that allows printing is open, with or
// without an active frame: without one it tells the reader to choose a
// frame first.
void TForm1::File1Click() { Print1->setEnabled(session_.IsOpen() && session_.Options().PrintBut); }

void TForm1::Edit2Click() {
  CopyItem->setEnabled(viewer_->SelLength() > 0);
  bool active = viewer_->CurrentFrameViewer() != nullptr;
  SelectAllItem->setEnabled(active);
  Find1->setEnabled(active);
}

void TForm1::UpdateCommandStates() {
  if (viewer_->IsBusy()) return;  // the processing handler keeps them off
  File1Click();
  Edit2Click();
}

void TForm1::LogoMouseUp() { About1Click(); }

void TForm1::BccloseClick() { aboutbox->hide(); }

void TForm1::Exit1Click() { close(); }

void TForm1::Find1Click() {
  if (!session_.Options().MainFrame.empty())
    if (TDocViewer* v = viewer_->ViewerOfFrame(session_.Options().MainFrame)) v->setFocus();
  if (TDocViewer* v = viewer_->CurrentFrameViewer()) v->ScrollToAnchor("###000");
  first_find_ = true;
  // Down only: whole word and direction are hidden and disabled.
  TFindOptions initial;
  initial.Options = frDown | frHideWholeWord | frHideUpDown | frDisableWholeWord | frDisableUpDown;
  Dialogs().ShowFind(initial, [this](const TFindOptions& o) { FindDialogFind(o); });
}

void TForm1::FindDialogFind(const TFindOptions& options) {
  if (!viewer_->FindText(options.FindText, (options.Options & frMatchCase) != 0))
    ShowMessage(loadLangString(first_find_ ? 5 : 3), TMsgDlgType::mtInformation);
  first_find_ = false;
  viewer_->update();
}

void TForm1::CopyItemClick() {
  // The frame viewer copies less than MaxCopyLength characters. A longer
  // selection is copied after the warning, cut short where the viewer's
  // clipboard buffer ends, so every refused length is warned about first
  // (the frame viewer's refusal would otherwise end the program).
  try {
    if (viewer_->SelLength() < TFrameSetViewer::MaxCopyLength) {
      viewer_->CopyToClipboard();
    } else if (Dialogs().MessageDlg(loadLangString(4), "", TMsgDlgType::mtWarning, mbOK | mbCancel) == mrOk) {
      if (TDocViewer* v = viewer_->CurrentFrameViewer()) v->CopyToClipboard();
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError);
  }
  viewer_->update();
}

void TForm1::SelectAllItemClick() { viewer_->SelectAll(); }

void TForm1::ShowImagesClick() {
  viewer_->ChangeSettings([](TViewerSettings& s) { s.ViewImages = !s.ViewImages; });
  ShowImages->setChecked(viewer_->Settings().ViewImages);
}

void TForm1::FontSize(const std::string& sender_name) {
  int size = viewer_->Settings().DefFontSize + ((sender_name == "FontMBtn" || sender_name == "FontM1") ? -1 : 1);
  if (size < 7 || size > 30)
    QApplication::beep();
  else
    viewer_->ChangeSettings([size](TViewerSettings& s) { s.DefFontSize = size; });
  viewer_->ReformatAll();
  viewer_->FocusActiveViewer();
}

void TForm1::retrocede() {
  if (!viewer_->BackButtonEnabled()) return;
  Tmeta_.SetEnabled(false);
  viewer_->HistoryBack();
}

void TForm1::avanza() {
  if (!viewer_->FwdButtonEnabled()) return;
  Tmeta_.SetEnabled(false);
  viewer_->HistoryForward();
}

void TForm1::statusTimerTimer() { ShowDocTitle(); }

// ----------------------------------------------------------------- engine callbacks

void TForm1::DocumentRequest(TObject* sender, const std::string& src, THostDocument& document) {
  viewerStreamRequest(sender, src, document.Stream);
}

void TForm1::ImageRequest(TObject* sender, const std::string& src, TMemoryStream*& stream) {
  viewerImageRequest(sender, src, stream);
}

// Every name a page gives means what it means from that page's folder.
std::string TForm1::ResolveName(TObject*, const std::string& src, const std::string& base, bool picture) {
  return session_.ResolveName(src, base, picture);
}

void TForm1::HotSpotTargetCovered(TObject* sender, const std::string& target, const std::string& url) {
  ViewerHotSpotTargetCovered(sender, target, url);
}

void TForm1::HotSpotTargetClick(TObject* sender, const std::string& target, const std::string& url,
                                bool& handled) {
  ViewerHotSpotTargetClick(sender, target, url, handled);
}

void TForm1::MouseMove(TObject*, TShiftState, int, int) { ViewerMouseMove(); }

void TForm1::MouseUp(TObject*, TMouseButton, TShiftState, int, int) { popuptextMouseUp(); }

// Forms go to local programs or the print dialog.
void TForm1::FormSubmit(TObject*, const std::string& action, const std::string& method, TStringList& results) {
  SubmitEvent(action, method, results);
}

// Sounds are answered by their own handler; until it is made a sound
// request plays nothing.
void TForm1::SoundRequest(TObject*, const std::string& src, int, bool) {
  if (sound_) sound_->SoundRequest(src);
}

// Back and Forward inside a frame move its history after its page has
// loaded, when the busy state has already ended: the buttons follow here.
void TForm1::HistoryChange(TObject*) {
  if (!viewer_ || viewer_->IsBusy()) return;
  forwardbutton->SetEnabled(viewer_->FwdButtonEnabled());
  backbutton->SetEnabled(viewer_->BackButtonEnabled());
  // A move to another place of the page loads nothing.
  ShowDocTitle();
}

void TForm1::Processing(TObject* sender, bool processing_on) { ProcessingHandler(sender, processing_on); }

// Printed pages get the publication's header and footer.
void TForm1::PrintHeader(TObject*, TCanvas& canvas, int, int w, int h, bool&) { ViewerPrintHeader(canvas, w, h); }

void TForm1::PrintFooter(TObject*, TCanvas& canvas, int, int w, int h, bool&) { ViewerPrintFooter(canvas, w, h); }

void TForm1::HorizontalScroll(TObject*) { popup->hide(); }

void TForm1::ActionFailed(TObject*, const std::string& message) { ShowMessage(message, TMsgDlgType::mtError); }
