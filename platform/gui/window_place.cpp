#include "platform/gui/window_place.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Set on a window whose frame is being waited for.
constexpr const char* kFramedWatch = "fvPlaceWhenFramed";

// Asked of the platform's window each time: a widget keeps the frame it
// was first told until it moves, and a window manager may frame a window
// after that without moving it.
QMargins MarginsOf(const QWidget* w) {
  const QWindow* handle = w->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

bool ShowsAFrame(const QWidget* w) {
  return w && w->isWindow() && w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
         !MarginsOf(w).isNull();
}

// A window placed with the frame of another window of the program: once
// the window manager has framed it, it is placed again with its own frame
// (a maximised window, whose frame was taken, has no borders; a window
// manager may keep the window where it was asked to be and put the frame
// around it). No event tells when the frame comes, and it may come in
// steps: the window's frame is looked at for a few seconds, and each new
// one places the window again.
class TPlaceWhenFramed : public QObject {
 public:
  TPlaceWhenFramed(QWidget* window, const QMargins& taken) : QObject(window), window_(window), taken_(taken) {
    timer_.setInterval(kLookEvery);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
  }

 private:
  static constexpr int kLookEvery = 50;  // ms
  static constexpr int kLooks = 60;

  void Look() {
    if (ShowsAFrame(window_) && MarginsOf(window_) != taken_) {
      taken_ = MarginsOf(window_);
      PlaceWithinScreen(window_, window_->geometry());
    }
    if (++looks_ < kLooks) return;
    timer_.stop();
    window_->setProperty(kFramedWatch, QVariant());
    deleteLater();
  }

  QWidget* window_;
  QMargins taken_;
  QTimer timer_;
  int looks_ = 0;
};

// Places its window within the screen when the window is first shown.
class TPlaceWhenShown : public QObject {
 public:
  explicit TPlaceWhenShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Show || e->spontaneous()) return false;
    auto* window = static_cast<QWidget*>(watched);
    window->removeEventFilter(this);
    deleteLater();
    // The window's own handling first: a dialog takes its size and is
    // centred over its parent there.
    static_cast<QObject*>(window)->event(e);
    // Before its first showing a window's place is its frame's corner.
    const QMargins frame = WindowFrame(window);
    const QRect at = window->geometry();
    PlaceWithinScreen(window, QRect(at.topLeft() + QPoint(frame.left(), frame.top()), at.size()));
    return true;
  }
};

}  // namespace

QRect FitWithin(const QRect& wanted, const QMargins& frame, const QRect& area) {
  const int w = std::clamp(wanted.width(), 1, std::max(1, area.width() - frame.left() - frame.right()));
  const int h = std::clamp(wanted.height(), 1, std::max(1, area.height() - frame.top() - frame.bottom()));
  // The frame's left and top edges first, then its right and bottom ones:
  // an area too small for the frame keeps the window's corner on it.
  const int x = std::max(area.left() + frame.left(),
                         std::min(wanted.x(), area.left() + area.width() - frame.right() - w));
  const int y = std::max(area.top() + frame.top(),
                         std::min(wanted.y(), area.top() + area.height() - frame.bottom() - h));
  return QRect(x, y, w, h);
}

QMargins WindowFrame(const QWidget* window) {
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  if (ShowsAFrame(window)) return MarginsOf(window);
  // The window manager gives the program's windows frames alike.
  std::vector<const QWidget*> others;
  if (window->parentWidget()) others.push_back(window->parentWidget()->window());
  others.push_back(QApplication::activeWindow());
  for (const QWidget* w : QApplication::topLevelWidgets()) others.push_back(w);
  for (const QWidget* w : others)
    if (w != window && ShowsAFrame(w)) return MarginsOf(w);
  return {};
}

void PlaceWithinScreen(QWidget* window, const QRect& wanted) {
  // The smallest size its layout gives it, before the layout would give it
  // that size on showing.
  if (QLayout* layout = window->layout()) layout->activate();
  const QRect want(wanted.topLeft(), wanted.size().expandedTo(window->minimumSize()));
  QScreen* screen = QGuiApplication::screenAt(want.center());
  if (!screen) screen = window->screen();
  if (!screen) {
    window->setGeometry(want);
    return;
  }
  const QMargins frame = WindowFrame(window);
  if (!ShowsAFrame(window) && !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
      !window->property(kFramedWatch).toBool()) {
    window->setProperty(kFramedWatch, true);
    new TPlaceWhenFramed(window, frame);
  }
  const QRect place = FitWithin(want, frame, screen->availableGeometry());
  if (window->minimumWidth() > place.width() || window->minimumHeight() > place.height())
    window->setMinimumSize(window->minimumSize().boundedTo(place.size()));
  window->setGeometry(place);
}

void KeepPlacedWithinReach(QWidget* window) {
  const QRect frame = window->frameGeometry();
  QScreen* on = nullptr;
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(frame)) on = screen;
  if (!on) {
    PlaceWithinScreen(window, window->geometry());
    return;
  }
  if (QLayout* layout = window->layout()) layout->activate();
  const QMargins margins = WindowFrame(window);
  const QSize room = on->availableGeometry().size().shrunkBy(margins).expandedTo(QSize(1, 1));
  const QSize least = window->minimumSize().boundedTo(room);
  if (least != window->minimumSize()) window->setMinimumSize(least);
  const QSize size = window->size().expandedTo(least);
  if (size != window->size()) window->resize(size);
}

void PlaceWithinScreenWhenShown(QWidget* window) { new TPlaceWhenShown(window); }
