// External image files. A publication compiled with an external image
// directory keeps its images out of the archive; the member
// "dirimagelist.ttt" lists their source paths. The setup builder copies each
// image to a file named by its 0-based line index in that list, written in
// decimal and left-padded with "0" to 8 digits, plus ".dat" ("00000000.dat",
// the eleventh "00000010.dat"; longer indices in full). The viewer finds the
// same index by the image's name in "imagelist.ttt".
#pragma once

#include <string>

// The file name of the external image with line index index.
std::string ExternalImageFileName(int index);
