// The authoring program's string table: every caption and message that the
// program shows by number. The texts live in resources/authoring/strings.txt
// and are compiled into the program.
#pragma once

#include <string>

// The text of the given number, at most 255 characters; empty when the table
// has no such number.
std::string loadResString(int id);
