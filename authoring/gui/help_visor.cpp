/*
 * Builds the help window and serves its two document viewers from a compiled help archive. The
 * constructor lays out the index pane, grab bar and page pane over a row of buttons, and sizes the
 * window from the screen. It also reads the archive's member list once to find the prefix that
 * every member name needs. Each page or picture is expanded from the archive into memory through
 * Expand. ShowPage sends the very first page to the index pane and every later one to the page
 * pane, recording it in the history unless Back asked for it. Resizes of the two panels reach
 * AlignPanes and FormResize through this window's event filter.
 */
#include "authoring/gui/help_visor.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/grab_bar.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/gui/ansi.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"
#include "platform/gui/system_services.h"

namespace {

// These are the index pane's starting width and the bar's thickness; the page pane begins right
// after both.
constexpr int kIndexWidth = 203;
constexpr int kBarThickness = 6;

QToolButton* HelpButton(QWidget* parent, const char* name, const QString& caption, const char* glyph, int left) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  b->setIcon(AuthoringGlyph(glyph));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  // Buttons are 72 wide and sit side by side at 1, 73 and 145 within the 217-wide Panel1.
  b->setGeometry(left, 0, 72, 27);
  return b;
}

}  // namespace

THelpvisor::THelpvisor(const std::string& help_file, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      help_file_(help_file) {
  setObjectName("Helpvisor");
  // A tool window of the main window: above the program's own windows, not
  // above other programs.
  StayAboveProgram(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Compri.MakeDirectories = false;
  Compri.ExceptionOnFileError = false;
  Compri.CheckSpaceBeforeExpand = false;
  Compri.Key = kSystemKey;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  // A failure in the help pages is shown in a message box.
  indice = new TDocViewer(Panel2, *this);
  indice->setObjectName("indice");
  GrabBar1 = new TGrabBar(Panel2);
  GrabBar1->setObjectName("GrabBar1");
  Viewer = new TDocViewer(Panel2, *this);
  Viewer->setObjectName("Viewer");
  // This is starting geometry only, since AlignPanes recomputes all three once Panel2 gets its
  // real size; the bar is made vertical and given both panes so a drag resizes them.
  indice->setGeometry(0, 0, kIndexWidth, 100);
  Viewer->setGeometry(kIndexWidth + kBarThickness, 0, 100, 100);
  GrabBar1->SetStyle(TGrabBarStyle::gbVertical);
  GrabBar1->SetThickness(kBarThickness);
  GrabBar1->move(kIndexWidth, 0);
  GrabBar1->SetWindowA(indice);
  GrabBar1->SetWindowB(Viewer);
  // Panel2 and botones have no layout of their own; their resize events come to eventFilter here.
  Panel2->installEventFilter(this);
  layout->addWidget(Panel2, 1);

  botones = new QFrame(this);
  botones->setObjectName("botones");
  botones->setFrameShape(QFrame::Panel);
  botones->setFrameShadow(QFrame::Raised);
  botones->setFixedHeight(30);
  Panel1 = new QWidget(botones);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedSize(217, 27);
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, Qt::white);  // clHighlightText
  pal.setColor(QPalette::ButtonText, Qt::black);
  Panel1->setPalette(pal);
  backBtn = HelpButton(Panel1, "backBtn", QStringLiteral("Back"), "HELPBACK", 1);
  printBtn = HelpButton(Panel1, "printBtn", QStringLiteral(" Print..."), "HELPPRINT", 73);
  closebtn = HelpButton(Panel1, "closebtn", QStringLiteral("Close"), "HELPCLOSE", 145);
  connect(backBtn, &QToolButton::clicked, this, [this] { backBtnClick(); });
  connect(printBtn, &QToolButton::clicked, this, [this] { printBtnClick(); });
  connect(closebtn, &QToolButton::clicked, this, [this] { closebtnClick(); });
  botones->installEventFilter(this);
  layout->addWidget(botones);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Copy1 = PopupMenu1->addAction(QStringLiteral("Copy"));
  Copy1->setObjectName("Copy1");
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Copy1->setShortcutContext(Qt::WindowShortcut);
  // Because the action is added to the window as well as the menu, Ctrl+C works while the window
  // is active, not only while the menu is open.
  addAction(Copy1);
  connect(Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
  Viewer->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Viewer, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(Viewer->mapToGlobal(at)); });

  SetUpViewer(indice);
  SetUpViewer(Viewer);

  // FormCreate: a share of the screen, centred on it.
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, a 1024 by 768 area at the origin is used. The window is centred: on a
  // 1920-wide area a 1200-wide window goes to x = (1920 - 1200) / 2 = 360.
  QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  THelpWindowSize size = HelpWindowSize(area.width(), area.height());
  resize(size.Width, size.Height);
  move(area.x() + (area.width() - size.Width) / 2, area.y() + (area.height() - size.Height) / 2);

  // The help file's members are named by the folder it was compiled from.
  try {
    TStringList members(true);
    Compri.ScanArchiveFile(help_file_, members);
    std::vector<std::string> names;
    for (int i = 0; i < members.Count(); ++i) names.push_back(members[i]);
    // HelpMemberPrefix turns the full list of member names into the prefix that every page and
    // picture name gets.
    prefix_ = HelpMemberPrefix(names);
  } catch (const std::exception&) {
    prefix_.clear();  // an unreadable help file shows empty pages
  }
}

THelpvisor::~THelpvisor() {
  // The viewers go before the picture stream they were handed.
  delete Panel2;
  delete image_stream_;
}

// Only the page viewer's busy state counts; the index's is its own.
void THelpvisor::Processing(TObject* viewer, bool processing_on) {
  if (viewer == Viewer) viewerProcessing(viewer, processing_on);
}

void THelpvisor::SetUpViewer(TDocViewer* v) {
  v->SetCursor(crIBeam);
  v->SetViewImages(true);
  v->SetBorderStyle(THTMLBorderStyle::htFocused);
  v->SetHistoryMaxCount(0);
  v->SetDefFontName("Times New Roman");
  v->SetDefPreFontName("Courier New");
  v->SetNoSelect(false);
  TViewerSettings margins = v->Settings();
  // Both viewers print with margins of 2.0 on every side.
  margins.PrintMarginLeft = margins.PrintMarginRight = margins.PrintMarginTop = margins.PrintMarginBottom = 2.0;
  v->SetSettings(margins);
}

void THelpvisor::Expand(const std::string& member, TMemoryStream& stream) {
  stream.Clear();
  try {
    // With an empty prefix nothing is expanded, so every page and picture of an unreadable help
    // file loads empty. The position is reset to 0 in every case so the reader starts at the
    // beginning.
    if (!prefix_.empty()) Compri.ExpandStreamFromArchive(help_file_, stream, member);
  } catch (const std::exception&) {
    stream.Clear();  // a damaged member shows as a missing one
  }
  stream.SetPosition(0);
}

// ---------------------------------------------------------------- pages

void THelpvisor::loadStream(const std::string& name) {
  // A name starting with '#' scrolls the page already shown and is recorded against it; any other
  // name is split by SplitHelpName and loaded.
  if (!name.empty() && name[0] == '#') {
    Viewer->ScrollToAnchor(name);
    history_.Add(name, pane_page_);
    return;
  }
  std::string page, anchor;
  SplitHelpName(name, page, anchor);
  ShowPage(page, anchor, name, true);
  Viewer->setFocus();
}

void THelpvisor::ShowPage(const std::string& page, const std::string& anchor, const std::string& name, bool record) {
  SetScreenCursor(crHourGlass);
  TMemoryStream stream;
  Expand(HelpMemberName(prefix_, page), stream);
  // Only the first page ever shown goes to the index pane, and it changes neither PageShown nor
  // the history. The cursor is reset here because Processing forwards only Viewer's busy state, so
  // the index pane's end of processing never restores it.
  TDocViewer* pane = index_pending_ ? indice : Viewer;
  try {
    pane->LoadFromStream(stream);
  } catch (const std::exception&) {
    // A page the engine cannot read shows what it could make of it.
  }
  if (index_pending_) {
    index_pending_ = false;
    SetScreenCursor(crDefault);
    return;
  }
  pane_page_ = page;
  if (!anchor.empty()) Viewer->ScrollToAnchor(anchor);
  // Back passes record false, so going back adds no new entry.
  if (record) history_.Add(name, pane_page_);
  // Formatting is over once the load returns; the end of processing put the
  // cursor back, unless the pane was busy and loaded nothing.
  if (!Viewer->Processing()) viewerProcessing(Viewer, false);
}

void THelpvisor::ViewerHotSpotClick(TObject*, const std::string& src, bool& handled) {
  // Every link is reported as handled. Links classed as Shell go to the system's handler with
  // surrounding blanks trimmed, and every other link loads here.
  handled = true;
  if (ClassifyHelpLink(src) == THelpLink::Shell) {
    SystemServices().ShellOpen(Trim(src));
    return;
  }
  loadStream(src);
  Viewer->setFocus();
}

void THelpvisor::ViewerImageRequest(TObject*, const std::string& src, TMemoryStream*& stream) {
  // One stream serves every request: the engine reads the picture before
  // the request returns and keeps nothing of the stream.
  if (!image_stream_) {
    image_stream_ = new TMemoryStream();
    ++image_streams_made_;
  }
  ++image_requests_;
  // Each request refills the same stream, overwriting the previous picture.
  Expand(HelpMemberName(prefix_, src), *image_stream_);
  stream = image_stream_;
}

void THelpvisor::viewerProcessing(TObject*, bool processing_on) {
  if (processing_on) return;
  SetScreenCursor(crDefault);
  // The title follows the page pane's document name, read when formatting ends.
  setWindowTitle(AnsiToQString(Viewer->GetDocumentName()));
}

// -------------------------------------------------------------- buttons

void THelpvisor::backBtnClick() {
  // The history is asked for a step from the page now shown. None does nothing, Scroll stays on
  // this page, and Load shows an earlier page under the name page + anchor.
  THelpBackStep step = history_.Back(pane_page_);
  switch (step.kind) {
    case THelpBackStep::None:
      return;
    case THelpBackStep::Scroll:
      Viewer->ScrollToAnchor(step.anchor);
      return;
    case THelpBackStep::Load:
      ShowPage(step.page, step.anchor, step.page + step.anchor, false);
      Viewer->setFocus();
      return;
  }
}

void THelpvisor::printBtnClick() {
  TPrintDialogOptions o = PagePrintOptions(9999);
  TDialogOwner owner(this);
  if (!Dialogs().Print(o)) return;
  try {
    // Pages 1 to 9999 are printed. A print failure shows as an error box and does not escape the
    // click.
    Viewer->Print(1, 9999);
  } catch (const Exception& e) {
    Dialogs().MessageDlg(e.Message(), "", TMsgDlgType::mtError, mbOK);
  }
}

void THelpvisor::Copy1Click() {
  // Without a selection nothing is copied and the clipboard stays as it was.
  if (Viewer->SelLength() > 0) Viewer->CopyToClipboard();
}

void THelpvisor::closebtnClick() { close(); }

void THelpvisor::closeEvent(QCloseEvent* e) {
  // The close is always accepted; with WA_DeleteOnClose the window is deleted afterwards, so
  // OnClosed lets the owner forget it first.
  history_.Clear();
  e->accept();
  if (OnClosed) OnClosed();
}

// --------------------------------------------------------------- layout

bool THelpvisor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize) {
    if (watched == botones) FormResize();
    if (watched == Panel2) AlignPanes();
  }
  return QWidget::eventFilter(watched, e);
}

// Panel1 is centred across botones, one pixel from the top; a 600-wide botones puts it at (600 -
// 217) / 2 = 191.
void THelpvisor::FormResize() { Panel1->move((botones->width() - Panel1->width()) / 2, 1); }

// The index pane keeps its width and the page pane takes the rest; the bar
// lies between them, across the whole height.
void THelpvisor::AlignPanes() {
  int w = Panel2->width(), h = Panel2->height();
  // The bar's x, as the last drag left it, is clamped so the bar fits. Example: Panel2 500 wide
  // with the bar at 600 gives 494, an index pane 494 wide and a page pane of width 0.
  int bar = std::clamp(GrabBar1->x(), 0, std::max(0, w - kBarThickness));
  indice->setGeometry(0, 0, bar, h);
  GrabBar1->setGeometry(bar, 0, kBarThickness, h);
  Viewer->setGeometry(bar + kBarThickness, 0, std::max(0, w - bar - kBarThickness), h);
}
