/*
 * Turns an external image's list index into its file name.
 */
#include "publication/external_image_names.h"

#include <cstdio>

std::string ExternalImageFileName(int index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08d.dat", index);
  return buf;
}
