// The reading of the mouse buttons and shift states the viewers hand to
// their host (engine_events.h) from the window system's mouse and key
// events.
#pragma once

#include <Qt>

#include "engine/markup/engine_events.h"

class QMouseEvent;

// The button that changed in a press or release; false for other buttons.
bool ButtonOf(const QMouseEvent* e, TMouseButton& button);
// The modifier keys and the buttons held during a mouse event.
TShiftState ShiftOf(const QMouseEvent* e);
// The modifier keys alone (a key event).
TShiftState ShiftOfModifiers(Qt::KeyboardModifiers modifiers);
