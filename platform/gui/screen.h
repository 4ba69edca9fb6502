// The screen's cursors and the clipboard. Cursor numbers follow the
// framework: built-in cursors are negative, numbered slots are filled by the
// programs (slot 1 holds the hand cursor for links until a program puts its
// own there). Screen.Cursor is the application-wide override (hourglass
// while busy); crDefault lets each control's own cursor show.
#pragma once

#include <string>

#include <QCursor>

class QWidget;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// The Qt cursor for a cursor number (an empty slot gives the arrow).
QCursor CursorFor(TCursor c);
void SetCursorSlot(int slot, const QCursor& cursor);
// The hand the link controls use.
QCursor HandCursor();
// Sets a control's cursor by number and remembers the number.
void SetControlCursor(QWidget* w, TCursor c);
TCursor ControlCursor(const QWidget* w);

TCursor ScreenCursor();
void SetScreenCursor(TCursor c);

// Shows the hourglass for its lifetime and restores the previous cursor.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  TCursor saved_;
};

// Clipboard text in Windows-1252.
void SetClipboardText(const std::string& text);
std::string ClipboardText();

// Why windows of the primary screen cannot be drawn ("" when they can): a
// screen of 8 bits per pixel or fewer, whose pixel format the platform
// draws nothing on, leaves every window black. Asked once at start-up.
std::string UnpaintableScreenReason();
