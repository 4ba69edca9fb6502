// Windows-1252 text at the Qt boundary. Our code keeps text as cp1252
// bytes; these calls are the only conversion to and from Qt's strings,
// through the character table of platform/core/windows1252.h.
#pragma once

#include <cstddef>
#include <string>

#include <QString>

#include "platform/core/windows1252.h"

// At most this many characters of text reach a window, a caption, a
// tooltip, a status line or a message box: text from a publication can be
// of any length, and the window system refuses (and ends the program for)
// a title of millions of characters.
inline constexpr size_t kMaxWindowTextLength = 4096;

// Text for the window system: cut to kMaxWindowTextLength characters, the
// last one then an ellipsis.
QString AnsiToQString(const std::string& bytes);
// The same cut for text already decoded (names shown through file_names.h).
QString WindowText(QString text);
// The whole text, for what must keep every character: a document's text
// drawn and measured, the values of form fields, the clipboard, file
// names, addresses and program arguments.
QString AnsiToQStringWhole(const std::string& bytes);
// Characters outside cp1252 become "?".
std::string QStringToAnsi(const QString& text);
