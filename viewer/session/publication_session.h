// The viewer's open publication without its window.
#pragma once

#include <string>

// What the reader is told when file could not be opened as a publication:
// "Can't load: " and the file's name, then the reason on a line of its own.
std::string OpenFailure(const std::string& file, const std::string& reason);

// The only "*.htz" file (any case) in dir, as a path, which the viewer
// opens when it starts without one named; "" when there are none or several.
std::string OnlyPublicationIn(const std::string& dir);
