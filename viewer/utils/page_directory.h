// The viewer's current and previous page directories: where the page being
// shown lies, relative to the publication's base directory, so that the
// member lookup can resolve the relative names of its links and pictures.
// The process has one such state, shared by the page requests and by the
// frame viewer's Back and Forward.
#pragma once

#include <string>

struct TPageDirectories {
  std::string CurrentDir;    // ends with "\" or is empty
  std::string PreviousDir;   // CurrentDir before its last change
  std::string LastPageName;  // the name given to the last Resolve
  bool HistoryMoved = false; // Back/Forward set the directory: skip one Resolve

  // Everything back to empty (Home, a new publication).
  void Clear();
  // Moves the current directory for a requested page and returns it.
  const std::string& Resolve(const std::string& name);
  // Back or Forward moves from the page left to the destination page.
  void JoinRelative(const std::string& destination, const std::string& left);
};

// The process's one state.
TPageDirectories& PageDirectories();

// The routines on the process's state.
std::string resolvePagePath(const std::string& name);
void joinRelativePath(const std::string& destination, const std::string& left);
