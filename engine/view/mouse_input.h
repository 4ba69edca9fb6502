// The mouse buttons and shift states the viewers hand to their handlers,
// and their reading from the window system's mouse and key events.
#pragma once

#include <Qt>

class QMouseEvent;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;

// The button that changed in a press or release; false for other buttons.
bool ButtonOf(const QMouseEvent* e, TMouseButton& button);
// The modifier keys and the buttons held during a mouse event.
TShiftState ShiftOf(const QMouseEvent* e);
// The modifier keys alone (a key event).
TShiftState ShiftOfModifiers(Qt::KeyboardModifiers modifiers);
