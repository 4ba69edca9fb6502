// Reading a settings list: lines in which a key stands alone in square
// brackets ("[HOME]") and its value is the next line. The project file and
// a compiled publication's "config.ttt" are such lists; the authoring
// program and the viewer read them with these same routines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/string_list.h"

// The index of the first line equal to Line (exact), or -1.
int FindLine(const TStringList& list, const std::string& line);

// The first line equal to "[" + key + "]" (exact) anywhere in the list and
// the line after it: as text ("" when missing), as a boolean (true only for
// "ON"), as an integer (0 when missing; EConvertError when not a number).
std::string textOp(const TStringList& list, const std::string& key);
bool booleanOp(const TStringList& list, const std::string& key);
int32_t intOp(const TStringList& list, const std::string& key);
// How a boolean is written: "ON" or "OFF".
std::string OnOff(bool value);
