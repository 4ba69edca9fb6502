// Windows-1252 text at the Qt boundary. Our code keeps text as cp1252
// bytes; these calls are the only conversion to and from Qt's strings,
// through the character table of platform/core/windows1252.h.
#pragma once

#include <cstddef>
#include <string>

#include <QString>

#include "platform/core/window_text.h"
#include "platform/core/windows1252.h"

// Text for the window system (a window, a caption, a tooltip, a status
// line or a message box): cut by the rule of platform/core/window_text.h
// to kMaxWindowTextLength characters, the last one then an ellipsis.
QString AnsiToQString(const std::string& bytes);
// The whole text, for what must keep every character: a document's text
// drawn and measured, the values of form fields, the clipboard, file
// names, addresses and program arguments.
QString AnsiToQStringWhole(const std::string& bytes);
// Characters outside cp1252 become "?".
std::string QStringToAnsi(const QString& text);
