#include "authoring/gui/wizard_form.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTimer>

#include "authoring/core/string_table.h"
#include "authoring/core/wizard_steps.h"
#include "authoring/gui/authoring_pictures.h"
#include "authoring/gui/publication_form.h"
#include "authoring/project/authoring_project.h"
#include "engine/view/doc_viewer.h"
#include "platform/core/exceptions.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/owned_windows.h"

namespace {

constexpr int kWizardWidth = 300;
constexpr int kWizardHeight = 400;

}  // namespace

// ------------------------------------------------------------ the wizard

// A tool window of the main window: above the program's own windows, not
// above other programs (the viewer it offers to start comes up over it); a
// caption and a close button, no minimise or maximise button, fixed size.
TFWizard::TFWizard(IAuthoringCommands& main, QWidget* parent, int tool_bar_width)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main) {
  setObjectName("FWizard");
  StayAboveProgram(this);
  setWindowTitle(QStringLiteral("Publication Wizard"));
  setFixedSize(kWizardWidth, kWizardHeight);
  // Opened for the user, it takes the keyboard from the main window.
  TakeKeyboardWhenShown(this);

  vie = new TDocViewer(this, *this);
  vie->setObjectName("vie");
  vie->SetBorderStyle(THTMLBorderStyle::htNone);
  vie->SetScrollBars(TScrollStyle::ssVertical);
  vie->SetHistoryMaxCount(0);
  vie->SetDefFontName("Arial");
  vie->SetDefPreFontName("Courier New");
  vie->SetDefFontSize(9);
  vie->SetViewImages(true);
  vie->setGeometry(0, 0, kWizardWidth, kWizardHeight - 44);

  cancelBtn = new QPushButton(QStringLiteral("Close"), this);
  cancelBtn->setObjectName("cancelBtn");
  backbtn = new QPushButton(QStringLiteral("  Back"), this);
  backbtn->setObjectName("backbtn");
  Nextbtn = new QPushButton(QStringLiteral("Next  "), this);
  Nextbtn->setObjectName("Nextbtn");
  backbtn->setEnabled(false);
  Nextbtn->setEnabled(false);
  int y = kWizardHeight - 36;
  cancelBtn->setGeometry(12, y, 80, 28);
  backbtn->setGeometry(118, y, 80, 28);
  Nextbtn->setGeometry(206, y, 80, 28);
  connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelBtnClick(); });
  connect(backbtn, &QPushButton::clicked, this, [this] { backBtnClick(); });
  connect(Nextbtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();

  // FormCreate: beside the main window's tool bar, in the middle of its height.
  QRect frame = parent->geometry();
  move(frame.x() + (frame.width() - tool_bar_width - 600) / 2, frame.y() + (frame.height() - kWizardHeight) / 2);
  botones();
  show();
}

// The viewer goes while its host, this window, is whole.
TFWizard::~TFWizard() { delete vie; }

// Pictures named in the pages are the program's own: "new.bmp" is the
// picture "NEW".
void TFWizard::BitmapRequest(TObject*, const std::string& src, TBitmap& bitmap, TColor& colour) {
  colour = -1;
  try {
    bitmap = AuthoringBitmap(UpperCase(src.substr(0, src.find('.'))));
  } catch (const Exception&) {
    bitmap = TBitmap();  // no such picture: the engine's missing-picture sign
  }
}

std::string TFWizard::StepPage(int step) {
  try {
    TResourceStream page("WIZSTEP" + std::to_string(step), "HTML");
    std::string text(static_cast<size_t>(page.Size()), '\0');
    page.Read(text.data(), page.Size());
    return text;
  } catch (const Exception&) {
    return std::string();
  }
}

void TFWizard::botones() {
  std::string page = StepPage(step_);
  vie->LoadFromBuffer(page.data(), static_cast<int>(page.size()));
  bool back = backbtn->isEnabled(), next = Nextbtn->isEnabled();
  WizardButtonRule(step_, back, next);
  backbtn->setEnabled(back);
  Nextbtn->setEnabled(next);
  if (TPublicationForm* pub = main_.Publication()) pub->ShowTab(WizardStepTab(step_));
}

void TFWizard::NextBtnClick() {
  TPublicationForm* pub = main_.Publication();
  if (!pub || !pub->isVisible()) return;
  if (step_ < kWizardSteps) ++step_;
  botones();
}

void TFWizard::backBtnClick() {
  if (step_ > 1) --step_;
  botones();
}

void TFWizard::cancelBtnClick() { close(); }

void TFWizard::Timer1Timer() {
  if (isVisible() && WizardTimerCloses(main_.Project().IsOpen(), step_)) close();
}

void TFWizard::closeEvent(QCloseEvent* e) {
  e->accept();
  step_ = 1;
  Timer1->stop();
  // A wizard closed while one of its links is being handled (a message or
  // a file dialog lets the timer run) goes only when that click is over.
  if (in_click_ > 0)
    free_after_click_ = true;
  else
    deleteLater();
}

void TFWizard::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (size() != QSize(kWizardWidth, kWizardHeight)) resize(kWizardWidth, kWizardHeight);
}

void TFWizard::vieHotSpotClick(TObject*, const std::string& src, bool& handled) {
  // The links have no extension: the viewer itself does nothing with them,
  // so the click is left unhandled.
  handled = false;
  ++in_click_;
  // What the links start asks its questions over the wizard.
  TDialogOwner owner(this);
  try {
    if (src == "new") {
      newbtnClick();
    } else if (src == "setup") {
      main_.setupbtnClick();
    } else if (src == "compile") {
      main_.Compile1Click();
    } else if (src == "error") {
      Dialogs().MessageDlg(loadResString(171), "", TMsgDlgType::mtError, mbOK);
    }
  } catch (...) {
    --in_click_;
    if (free_after_click_ && in_click_ == 0) deleteLater();
    throw;
  }
  --in_click_;
  if (free_after_click_ && in_click_ == 0) deleteLater();
}

void TFWizard::newbtnClick() {
  std::string home;
  // The dialogs let other work run: a wizard closed meanwhile stops here.
  if (!main_.seleccionaHTM(loadResString(63), home) || free_after_click_) return;
  TPublicationForm* pub = main_.Publication();
  if (pub) {
    // The publication in the window is put aside as any other command does
    // it: its changes are offered for saving first, and the new one starts
    // from the settings of a new publication.
    if (main_.Project().Compiling() || !pub->SaveBeforeClose() || free_after_click_) return;
    pub->ResetToDefaults();
  } else {
    pub = main_.crearPublicationForm();
  }
  pub->move(x() + 300, y());
  main_.nuevaPub(home);
  pub->show();
  ShowWithKeyboard(this);
  NextBtnClick();
  Nextbtn->setEnabled(true);
  backbtn->setEnabled(true);
}

// ------------------------------------------------------ the start-up chooser

// A tool window of the main window without a caption: no title bar at all
// (some window managers give every title bar minimise and maximise buttons
// whatever a window asks for), the panel's raised border framing it; Close
// and Escape close it. It stays above the program's windows, not above
// other programs.
TFWiz1::TFWiz1(IAuthoringCommands& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), main_(main) {
  setObjectName("FWiz1");
  StayAboveProgram(this);
  setWindowTitle(QString());
  setFixedSize(437, 185);
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  Panel1 = panel;
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 437, 185);
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  Panel1->setPalette(pal);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap::fromImage(AuthoringBitmap("CHOOSERPIC").Image()));
  Image1->setGeometry(12, 17, 120, 150);

  auto button = [this](const char* name, const QString& caption, int top) {
    auto* b = new QPushButton(caption, Panel1);
    b->setObjectName(name);
    b->setGeometry(152, top, 220, 27);
    return b;
  };
  readmebtn = button("readmebtn", QStringLiteral("&Help Contents"), 17);
  newpwbtn = button("newpwbtn", QStringLiteral("&New publication Wizard"), 80);
  openpbtn = button("openpbtn", QStringLiteral("&Open a publication"), 143);
  closeb = new QPushButton(QStringLiteral("Close"), Panel1);
  closeb->setObjectName("closeb");
  closeb->setToolTip(QStringLiteral("Click me for close this Window"));
  closeb->setGeometry(382, 150, 47, 22);
  connect(readmebtn, &QPushButton::clicked, this, [this] { readmebtnClick(); });
  connect(newpwbtn, &QPushButton::clicked, this, [this] { newpwbtnClick(); });
  connect(openpbtn, &QPushButton::clicked, this, [this] { openpbtnClick(); });
  connect(closeb, &QPushButton::clicked, this, [this] { closebClick(); });

  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  main_.SetChooserFlag(true);
}

template <typename Command>
void TFWiz1::RunAndClose(Command command) {
  hide();
  QPointer<TFWiz1> self(this);
  command(main_);
  if (self) close();
}

void TFWiz1::readmebtnClick() {
  RunAndClose([](IAuthoringCommands& m) { m.helpin1Click(); });
}

void TFWiz1::newpwbtnClick() {
  RunAndClose([](IAuthoringCommands& m) { m.NewWizard1Click(); });
}

void TFWiz1::openpbtnClick() {
  RunAndClose([](IAuthoringCommands& m) { m.Open1Click(); });
}

void TFWiz1::closebClick() { close(); }

void TFWiz1::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TFWiz1::closeEvent(QCloseEvent* e) {
  e->accept();
  if (closed_) return;
  closed_ = true;
  main_.ChooserClosed();
  deleteLater();
}
