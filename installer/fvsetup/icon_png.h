// Turning a publication's icon file into the PNG that its launcher shows:
// the picture installer/core/icon_file.h chooses (the largest of at most
// 256 pixels a side), the only one decoded, a PNG picture no further than
// the rows its header declares.
#pragma once

#include <string>

// The bytes of an icon file to the bytes of a PNG file; false when they
// hold no picture that fits.
bool ConvertIconToPng(const std::string& ico, std::string& png);
