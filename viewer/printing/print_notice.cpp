/*
 * Builds the printer animation and the small window that plays it. PrintNoticeStrip paints four
 * frames side by side into one image, which Timpre hands to a TAnimated inside a white, framed
 * panel. The constructor sizes the window to the panel, centres it on the primary screen's
 * available area and shows it. showEvent starts playback from frame 0, and AnimImage1ChangeFrame
 * closes the window on the last frame; WA_DeleteOnClose then deletes it.
 */
#include "viewer/printing/print_notice.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/gui/bitmap.h"
#include "platform/gui/controls/animated.h"

TBitmap PrintNoticeStrip() {
  constexpr int kW = 64, kH = 60, kFrames = 4;
  QImage strip(kW * kFrames, kH, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  for (int f = 0; f < kFrames; ++f) {
    const int x = f * kW;
    // The printer body.
    p.setPen(Qt::black);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(x + 6, 22, 51, 20);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRect(x + 12, 42, 39, 6);
    // The sheet: further out of the printer in every frame, with its lines.
    const int out = 4 + f * 4;
    p.setBrush(Qt::white);
    p.drawRect(x + 17, 42, 29, out);
    p.setPen(QColor(0x00, 0x00, 0x80));
    // Lines fall every 3 pixels from y 44 while still inside the sheet. Frame 0 (out 4) gets only
    // the line at 44, and frame 3 (out 16) gets lines at 44, 47, 50, 53 and 56.
    for (int line = 44; line < 42 + out - 1; line += 3) p.drawLine(x + 20, line, x + 42, line);
    // The paper feed at the top.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(x + 17, 8, 29, 14);
    // The ready light blinks.
    p.setBrush(f % 2 ? QColor(0x00, 0xC0, 0x00) : QColor(0x00, 0x60, 0x00));
    p.drawRect(x + 48, 26, 4, 4);
  }
  p.end();
  return TBitmap(strip);
}

Timpre::Timpre(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("impre");
  setAttribute(Qt::WA_DeleteOnClose);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(pal);
  Panel1->setGeometry(0, 0, 71, 68);
  AnimImage1 = new TAnimated(Panel1);
  AnimImage1->setObjectName("AnimImage1");
  AnimImage1->setGeometry(3, 4, 64, 60);
  AnimImage1->SetBitMap(PrintNoticeStrip());
  AnimImage1->setFixedSize(64, 60);
  AnimImage1->SetFrameCount(4);
  AnimImage1->SetInterval(250);
  // Playback waits for showEvent, which restarts it from frame 0.
  AnimImage1->SetPlay(false);
  AnimImage1->OnChangeFrame = [this] { AnimImage1ChangeFrame(); };
  // FormCreate: the client area shrinks to the panel, and a beep.
  setFixedSize(Panel1->size());
  QApplication::beep();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
  }
  show();
}

void Timpre::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  AnimImage1->SetFrame(0);
  AnimImage1->SetPlay(true);
}

void Timpre::AnimImage1ChangeFrame() {
  // With four frames the window closes when frame 3 is reached, after the strip has played once.
  if (AnimImage1->Frame() + 1 == AnimImage1->FrameCount()) close();
}
