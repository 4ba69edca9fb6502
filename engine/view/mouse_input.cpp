/*
 * Turns Qt mouse events and keyboard modifiers into the engine's button and shift-state values;
 * ShiftOf starts from ShiftOfModifiers and adds the buttons held.
 */
#include "engine/view/mouse_input.h"

#include <QMouseEvent>

bool ButtonOf(const QMouseEvent* e, TMouseButton& button) {
  switch (e->button()) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; return true;
    case Qt::RightButton: button = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

TShiftState ShiftOfModifiers(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

TShiftState ShiftOf(const QMouseEvent* e) {
  TShiftState s = ShiftOfModifiers(e->modifiers());
  // buttons() holds every button down during the event, while ButtonOf reads button(), only the
  // one that caused it.
  Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
