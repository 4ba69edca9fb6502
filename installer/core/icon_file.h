// The picture an install takes from a publication's icon file (".ico"),
// which comes with the setup folder from anyone. The file's directory is
// read within bounds (at most kMaxIconEntries entries), and one picture is
// chosen, the largest whose own header gives it at most kMaxIconSide
// pixels a side (the directory's sizes are not believed): decoding it costs
// one picture of bounded size however many entries the file lists or
// however large the pictures they point to.
#pragma once

#include <string>

inline constexpr int kMaxIconEntries = 256;
inline constexpr int kMaxIconSide = 256;

struct TIconPicture {
  // The bytes to decode: a PNG file, or an icon file of this one entry.
  std::string bytes;
  bool png = false;
  int width = 0, height = 0;
};

// The picture of ico a launcher shows; false when none fits.
bool ChooseIconPicture(const std::string& ico, TIconPicture& picture);
