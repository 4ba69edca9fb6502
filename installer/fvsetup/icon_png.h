// Turning a publication's icon file into the PNG that its launcher shows:
// the largest picture of the icon file.
#pragma once

#include <string>

bool ConvertIconToPng(const std::string& ico, const std::string& png);
