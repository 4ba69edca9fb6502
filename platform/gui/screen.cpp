/*
 * Maps the framework's cursor numbers to Qt cursors, keeps the numbered slots programs fill, and
 * stores each widget's cursor number in a property. It also tracks the application-wide override
 * cursor and passes clipboard text through the Windows-1252 conversions. The override sits on Qt's
 * override stack, and this code keeps at most one entry of its own there at a time. TBusyCursor
 * saves the number and restores it around that. UnpaintableScreenReason probes the primary screen
 * with a hidden one-pixel window.
 */
#include "platform/gui/screen.h"

#include <map>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "platform/gui/ansi.h"

namespace {

// Built on first use. Slot 1 starts as the pointing hand until SetCursorSlot replaces it.
std::map<int, QCursor>& Slots() {
  static std::map<int, QCursor> table{{1, QCursor(Qt::PointingHandCursor)}};
  return table;
}

TCursor g_screen_cursor = crDefault;
const char* const kCursorProperty = "fvCursor";

}  // namespace

QCursor CursorFor(TCursor c) {
  switch (c) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: break;
  }
  // Numbers the switch does not list end here. Positive ones are looked up in the slots. Zero,
  // crArrow, unlisted negatives and empty slots all give the arrow; for example, CursorFor(5) with
  // nothing in slot 5 gives Qt::ArrowCursor.
  if (c > 0) {
    auto it = Slots().find(c);
    if (it != Slots().end()) return it->second;
  }
  return QCursor(Qt::ArrowCursor);
}

void SetCursorSlot(int slot, const QCursor& cursor) { Slots()[slot] = cursor; }
QCursor HandCursor() { return QCursor(Qt::PointingHandCursor); }

void SetControlCursor(QWidget* w, TCursor c) {
  if (!w) return;
  // The number, not the QCursor, is kept so ControlCursor can return slot numbers too. crDefault
  // unsets the widget's cursor so its parent's shows.
  w->setProperty(kCursorProperty, c);
  if (c == crDefault)
    w->unsetCursor();
  else
    w->setCursor(CursorFor(c));
}

TCursor ControlCursor(const QWidget* w) {
  QVariant v = w ? w->property(kCursorProperty) : QVariant();
  // A null widget, or one never given a number, reads as crDefault.
  return v.isValid() ? v.toInt() : crDefault;
}

TCursor ScreenCursor() { return g_screen_cursor; }

void SetScreenCursor(TCursor c) {
  // Repeating the current number does nothing, so the override stack never grows from here: each
  // change pops the entry pushed before, if any, then pushes at most one.
  if (c == g_screen_cursor) return;
  if (g_screen_cursor != crDefault) QGuiApplication::restoreOverrideCursor();
  g_screen_cursor = c;
  if (c != crDefault) QGuiApplication::setOverrideCursor(CursorFor(c));
}

// Saving the number lets nested busy cursors unwind in order: the inner one saves crHourGlass, so
// both its set and its restore are no-ops, and only the outer one pops back to crDefault.
TBusyCursor::TBusyCursor() : saved_(ScreenCursor()) { SetScreenCursor(crHourGlass); }
TBusyCursor::~TBusyCursor() { SetScreenCursor(saved_); }

void SetClipboardText(const std::string& text) {
  // With a null clipboard nothing is set; ClipboardText then gives an empty string.
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(AnsiToQStringWhole(text));
}

std::string ClipboardText() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? QStringToAnsi(c->text()) : std::string();
}

std::string UnpaintableScreenReason() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return "";
  // A window of the screen, never shown, and the surface its contents
  // would be drawn on: the platform makes that surface in the screen's own
  // pixel format, and for formats it cannot draw on it gives one without a
  // paint engine.
  QWindow probe(screen);
  probe.setSurfaceType(QSurface::RasterSurface);
  probe.resize(1, 1);
  probe.create();
  QBackingStore surface(&probe);
  surface.resize(QSize(1, 1));
  QPaintDevice* device = surface.paintDevice();
  // A null device, or one without a paint engine, is the case the message names. With no primary
  // screen the result is "" as well.
  if (device && device->paintEngine()) return "";
  return "The screen has " + std::to_string(screen->depth()) +
         " bits per pixel, on which windows cannot be drawn: use a screen of 16 or 24 bits per pixel.";
}
