/*
 * Builds a frameless splash window in which a raised 2-pixel panel fills the window and holds a
 * label showing the built-in SPLASH picture, then centres it on the primary screen. A later
 * loadimage call may swap in a picture file from the program's folder, resizing the panel and
 * label to fit and centring the window again.
 */
#include "viewer/app/splash_screen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "platform/core/paths.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window_place.h"
#include "viewer/app/viewer_pictures.h"

namespace {

QPixmap PixmapOf(const TBitmap& b) { return QPixmap::fromImage(b.Image()); }

}  // namespace

TSplashScreen::TSplashScreen() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashScreen");
  resize(212, 80);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  Panel1->setGeometry(0, 0, 212, 80);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(2, 2, 206, 73);
  Image1->setPixmap(PixmapOf(ViewerBitmap("SPLASH")));
  Centre();
}

void TSplashScreen::Centre() {
  // Without a primary screen, an 800 x 600 screen is assumed for the centring.
  QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(800, 600);
  PlaceWithinScreen(this, QRect((screen.width() - width()) / 2, (screen.height() - height()) / 2, width(), height()));
}

void TSplashScreen::loadimage(const std::string& program_dir) {
  std::string path = program_dir + "/splash.bmp";
  if (!FileExists(path)) return;
  TBitmap b;
  try {
    b.LoadFromFile(path);
  } catch (const std::exception&) {
    return;  // an unreadable picture keeps the built-in one
  }
  if (b.Empty()) return;
  // Example: a 200 x 60 picture gives a 209 x 69 window, with the label spanning 4 to 204 across,
  // inside the panel frame.
  resize(b.Width() + 9, b.Height() + 9);
  Panel1->setGeometry(0, 0, width(), height());
  Image1->setGeometry(4, 4, b.Width(), b.Height());
  Image1->setPixmap(PixmapOf(b));
  Centre();
  Panel1->repaint();
}
