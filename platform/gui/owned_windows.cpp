#include "platform/gui/owned_windows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A window that belongs to another one: a top-level widget with a parent.
bool IsOwned(const QWidget* w) { return w && w->isWindow() && w->parentWidget(); }

// The window up from w: the window w belongs to, or none.
QWidget* Up(const QWidget* w) { return w->parentWidget() ? w->parentWidget()->window() : nullptr; }

// The windows from w up to the one that belongs to no other.
bool IsInChainOf(const QWidget* w, QWidget* window) {
  for (QWidget* up = window; up; up = Up(up))
    if (up == w) return true;
  return false;
}

class TOwnedWindowsRule : public QObject {
 public:
  explicit TOwnedWindowsRule(QObject* parent) : QObject(parent) {}

  // The window given the keyboard, until the window manager makes a window
  // active: a minimise may reach it before its activation does.
  void GivenKeyboard(QWidget* w) { given_ = w; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!watched->isWidgetType()) return false;
    if (e->type() == QEvent::WindowActivate) given_ = nullptr;
    if (e->type() != QEvent::WindowStateChange) return false;
    auto* w = static_cast<QWidget*>(watched);
    QWidget* active = QApplication::activeWindow();
    if (given_ && given_->isVisible() && given_ != active) active = given_;
    if (w->isWindow() && w->isMinimized() && IsOwned(active) && IsInChainOf(w, active) && !pending_) {
      pending_ = active;
      QTimer::singleShot(0, this, [this] { Restore(); });
    }
    return false;
  }

 private:
  // The active window and every window it belongs to come back (window
  // managers that minimised them as a group bring the group back with its
  // first window).
  void Restore() {
    QPointer<QWidget> active = pending_;
    pending_ = nullptr;
    if (!active) return;
    for (QWidget* up = active; up; up = Up(up))
      if (up->isMinimized()) up->setWindowState(up->windowState() & ~Qt::WindowMinimized);
    active->raise();
    active->activateWindow();
  }

  QPointer<QWidget> pending_;
  QPointer<QWidget> given_;
};

QPointer<TOwnedWindowsRule>& Rule() {
  static QPointer<TOwnedWindowsRule> rule;
  return rule;
}

// A shown window to the front, with the keyboard.
void GiveKeyboard(QWidget* window) {
  window->raise();
  // Asked of the window manager once the window is mapped, if it is not yet.
  window->activateWindow();
  if (Rule()) Rule()->GivenKeyboard(window);
}

// Gives its window the keyboard whenever the window is shown.
class TKeyboardWhenShown : public QObject {
 public:
  explicit TKeyboardWhenShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && !e->spontaneous()) GiveKeyboard(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void KeepOwnedWindowsWithTheirProgram() {
  if (Rule() || !qApp) return;
  Rule() = new TOwnedWindowsRule(qApp);
  qApp->installEventFilter(Rule());
}

void ShowWithKeyboard(QWidget* window) {
  window->show();
  GiveKeyboard(window);
}

void TakeKeyboardWhenShown(QWidget* window) { new TKeyboardWhenShown(window); }
