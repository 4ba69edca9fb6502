// Fonts added for this process only, from font file bytes held in memory.
// Nothing is written to the user's or the system's font folders; the fonts
// are gone when the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Adds the font (TrueType or OpenType bytes) to the running program; returns
// its id (0 or more), or -1 when the bytes are not a font the platform reads.
int AddProcessFont(const std::string& bytes);

// How many faces AddProcessFont would add from the bytes, asked of the font
// engine itself before anything is added: every face of a collection or a
// font suitcase, one for a font of any other format the engine opens
// (OpenType, Type 1, WOFF, bitmap fonts), 0 for bytes it opens no font
// from.
int64_t ProcessFontFaceCount(const std::string& bytes);

// The family names of a font added by AddProcessFont (Windows-1252), empty
// for an unknown id.
std::vector<std::string> ProcessFontFamilies(int id);
