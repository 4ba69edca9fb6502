// Turning a publication's icon file into the PNG that its launcher shows:
// the largest picture of the icon file.
#pragma once

#include <string>

// The bytes of an icon file to the bytes of a PNG file; false when they
// hold no picture.
bool ConvertIconToPng(const std::string& ico, std::string& png);
