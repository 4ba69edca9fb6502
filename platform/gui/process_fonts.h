// Fonts added for this process only, from font file bytes held in memory.
// Nothing is written to the user's or the system's font folders; the fonts
// are gone when the process ends.
#pragma once

#include <string>
#include <vector>

// Adds the font (TrueType or OpenType bytes) to the running program; returns
// its id (0 or more), or -1 when the bytes are not a font the platform reads.
int AddProcessFont(const std::string& bytes);

// The family names of a font added by AddProcessFont (Windows-1252), empty
// for an unknown id.
std::vector<std::string> ProcessFontFamilies(int id);
