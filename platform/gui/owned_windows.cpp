#include "platform/gui/owned_windows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A window that belongs to another one: a top-level widget with a parent.
bool IsOwned(const QWidget* w) { return w && w->isWindow() && w->parentWidget(); }

// The windows from w up to the one that belongs to no other.
bool IsInChainOf(const QWidget* w, QWidget* window) {
  for (QWidget* up = window; up; up = up->parentWidget() ? up->parentWidget()->window() : nullptr)
    if (up == w) return true;
  return false;
}

class TOwnedWindowsRule : public QObject {
 public:
  explicit TOwnedWindowsRule(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    QWidget* active = QApplication::activeWindow();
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
    for (QWidget* up = active; up; up = up->parentWidget() ? up->parentWidget()->window() : nullptr)
      if (up->isMinimized()) up->setWindowState(up->windowState() & ~Qt::WindowMinimized);
    active->raise();
    active->activateWindow();
  }

  QPointer<QWidget> pending_;
};

}  // namespace

void KeepOwnedWindowsWithTheirProgram() {
  static QPointer<TOwnedWindowsRule> rule;
  if (rule || !qApp) return;
  rule = new TOwnedWindowsRule(qApp);
  qApp->installEventFilter(rule);
}
