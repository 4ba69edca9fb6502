#include "viewer/session/publication_session.h"

#include <algorithm>
#include <vector>

#include "platform/core/dir_listing.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

std::string OnlyPublicationIn(const std::string& dir) {
  std::vector<std::string> found;
  for (const TDirEntry& e : ListDirectory(dir))
    if (!e.is_directory && LowerCase(ExtractFileExt(e.name)) == ".htz") found.push_back(e.name);
  std::sort(found.begin(), found.end());
  if (found.size() != 1) return "";
  std::string d = dir;
  if (!d.empty() && d.back() != '/') d += '/';
  return d + found[0];
}

std::string OpenFailure(const std::string& file, const std::string& reason) {
  return "Can't load: " + ShownPath(file) + "\n" + reason;
}
