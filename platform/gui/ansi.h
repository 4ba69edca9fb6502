// Windows-1252 text at the Qt boundary. Our code keeps text as cp1252
// bytes; these two calls are the only conversion, with our own table for
// 0x80..0x9F (the five unassigned codes map to the C1 controls and back).
#pragma once

#include <string>

#include <QString>

QString AnsiToQString(const std::string& bytes);
// Characters outside cp1252 become "?".
std::string QStringToAnsi(const QString& text);
// One character each way; 0 when the code point has no cp1252 byte.
char16_t AnsiToUnicode(unsigned char c);
int UnicodeToAnsi(char16_t u);  // -1 when none
