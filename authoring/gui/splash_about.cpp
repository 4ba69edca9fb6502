/*
 * Builds the start-up splash window and the about box from code, with fixed sizes and positions.
 * The splash shows a still frame-strip picture and a waiting note, centred on the primary screen.
 * The about box shows a picture, the product name, the version passed in, and two link labels. Its
 * OK button closes it.
 */
#include "authoring/gui/splash_about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "authoring/gui/authoring_pictures.h"
#include "platform/gui/ansi.h"
#include "platform/gui/controls/animated.h"
#include "platform/gui/controls/url_label.h"

TSplashScreen::TSplashScreen() : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("SplashScreen");
  setWindowTitle(QStringLiteral("Loading..."));
  setFixedSize(210, 77);
  Animated1 = new TAnimated(this);
  Animated1->setObjectName("Animated1");
  Animated1->SetBitMap(AuthoringBitmap("SPLASHSTRIP"));
  Animated1->SetFrameCount(kBuiltInLogoFrames);
  Animated1->SetInterval(170);
  // The strip is loaded with its frame count and interval but not played, so one frame shows until
  // something calls SetPlay.
  Animated1->SetPlay(false);
  Animated1->setGeometry(12, 18, 41, 41);
  Label1 = new QLabel(QStringLiteral("Please wait a moment"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(64, 28, 140, 20);
  // Centres the window on the primary screen's available area; with no primary screen it stays
  // where Qt placed it.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TAboutBox::TAboutBox(QWidget* parent, const std::string& version_text) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle(QStringLiteral("About"));
  // Closing, including by OK, deletes the box, so callers must not keep its pointer after it
  // closes.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(450, 212);
  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setPixmap(QPixmap::fromImage(AuthoringBitmap("ABOUTPIC").Image()));
  ProgramIcon->setGeometry(16, 16, 96, 96);
  auto* product = new QLabel(QStringLiteral("Folivane HTML"), this);
  product->setObjectName("ProductName");
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  product->setFont(big);
  product->setGeometry(130, 16, 300, 30);
  version = new QLabel(this);
  version->setObjectName("version");
  // Plain text, so the version string is never read as rich-text markup.
  version->setTextFormat(Qt::PlainText);
  version->setText(QStringLiteral("Version ") + AnsiToQString(version_text));
  version->setGeometry(130, 50, 300, 20);
  auto* note = new QLabel(QStringLiteral("Electronic publications from folders of HTML pages."), this);
  note->setGeometry(130, 74, 310, 20);
  HomePage = new TUrlLabel(this);
  HomePage->setObjectName("HomePage");
  HomePage->SetCaption(kHomePage);
  HomePage->move(130, 104);
  MailTo = new TUrlLabel(this);
  MailTo->setObjectName("MailTo");
  MailTo->SetCaption("authors@folivane.example.org");
  // MailTo opens the mailto URL while showing a caption; HomePage gets only a caption, with no
  // SetURL call.
  MailTo->SetURL(kMail);
  MailTo->move(130, 128);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setGeometry(185, 170, 80, 28);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::close);
}
