#include "viewer/utils/page_directory.h"

#include <vector>

#include "viewer/utils/viewer_utils.h"

namespace {

// d shortened by one level for the first ".." in name and by one more for
// every further ".." after it.
std::string StripForDotDots(std::string d, const std::string& name) {
  for (size_t p = name.find(".."); p != std::string::npos; p = name.find("..", p + 2))
    d = stripLastDir(d);
  return d;
}

// Every ".." and the character after it cut from s.
std::string CutDotDots(std::string s) {
  for (size_t p = s.find(".."); p != std::string::npos; p = s.find("..", p))
    s.erase(p, p + 3 <= s.size() ? 3 : s.size() - p);
  return s;
}

// The first character of every "//" or "\\" pair dropped until none is left.
void CollapseDoubles(std::string& d) {
  for (;;) {
    size_t p = d.find("//");
    size_t q = d.find("\\\\");
    if (p == std::string::npos && q == std::string::npos) return;
    d.erase(std::min(p, q), 1);
  }
}

// A directory that must stay inside the publication: every ".." level
// takes the level before it away, and one at the start is dropped, so the
// directory can never climb above the base directory.
void KeepInside(std::string& d) {
  if (d.find("..") == std::string::npos) return;
  std::vector<std::string> levels;
  size_t start = 0;
  while (start < d.size()) {
    size_t e = d.find_first_of("\\/", start);
    std::string level = d.substr(start, e == std::string::npos ? std::string::npos : e - start);
    if (level == "..") {
      if (!levels.empty()) levels.pop_back();
    } else if (!level.empty()) {
      levels.push_back(level);
    }
    if (e == std::string::npos) break;
    start = e + 1;
  }
  d.clear();
  for (const std::string& l : levels) d += l + "\\";
}

}  // namespace

void TPageDirectories::Clear() {
  CurrentDir.clear();
  PreviousDir.clear();
  LastPageName.clear();
  HistoryMoved = false;
}

const std::string& TPageDirectories::Resolve(const std::string& name) {
  if (name == LastPageName) return CurrentDir;
  if (HistoryMoved) {
    HistoryMoved = false;
    return CurrentDir;
  }
  PreviousDir = CurrentDir;
  LastPageName = name;
  std::string d = urlDirectory(name);
  if (d.find("..") != std::string::npos) {
    CurrentDir = StripForDotDots(CurrentDir, d);
    d = CutDotDots(d);
  }
  if (d.size() > 1) CurrentDir += d;
  CollapseDoubles(CurrentDir);
  KeepInside(CurrentDir);
  return CurrentDir;
}

void TPageDirectories::JoinRelative(const std::string& destination, const std::string& left) {
  std::string a1 = urlDirectory(destination);
  std::string a2 = urlDirectory(left);
  if (a1 == a2) {
    // the directory stays
  } else if (a1.empty()) {
    CurrentDir.clear();
  } else if (a1.size() > a2.size() && a1.compare(0, a2.size(), a2) == 0) {
    // History names are kept as the links gave them, relative to the page
    // that held the link. The page left lies in a2 below that page, and so
    // does the destination's a1: only the part of a1 beyond a2 is new.
    CurrentDir += a1.substr(a2.size());
  } else if (a2.find("..") == std::string::npos) {
    CurrentDir = a1;
  } else {
    std::string d = StripForDotDots(CurrentDir, a2) + CutDotDots(a2);
    CollapseDoubles(d);
    PreviousDir = CurrentDir;
    CurrentDir = d;
  }
  CollapseDoubles(CurrentDir);
  KeepInside(CurrentDir);
  HistoryMoved = true;
}

TPageDirectories& PageDirectories() {
  static TPageDirectories state;
  return state;
}

std::string resolvePagePath(const std::string& name) {
  return PageDirectories().Resolve(name);
}

void joinRelativePath(const std::string& destination, const std::string& left) {
  PageDirectories().JoinRelative(destination, left);
}
