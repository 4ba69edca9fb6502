// The authoring core's messages and questions as message boxes: the kind
// picks the box's type, the buttons its buttons, the normal cursor shows
// while it is open, and closing the box without a button answers No (or
// Cancel where Cancel is offered; OK where it is the only button). The box
// opens over owner, the window that works for the core, and above every
// window that stays on top.
#pragma once

#include <string>

#include "authoring/core/authoring_host.h"

class QWidget;

TMsgAnswer ShowHostMessage(QWidget* owner, const std::string& text, TMsgKind kind, TMsgButtons buttons);
