/*
 * Locates the authoring program's settings, help and viewer files. Help and viewer are looked for
 * beside the program first, then through QStandardPaths in the data locations or on PATH. Results
 * are Linux paths, or "" when nothing is found.
 */
#include "authoring/gui/authoring_paths.h"

#include <unistd.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/core/paths.h"
#include "platform/gui/file_names.h"

namespace {

bool IsExecutableFile(const std::string& path) {
  // A viewer beside the program counts only if it exists and the user may execute it; otherwise
  // the search goes on to PATH.
  return FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string AuthoringIniPath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; a relative or empty value falls back to HOME plus
  // "/.config".
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  // base is never empty here: without HOME it is "/.config".
  if (base.back() != '/') base += '/';
  std::string dir = base + "folivane/";
  ForceDirectories(dir);
  return dir + "folivane.ini";
}

std::string FindHelpFile(const std::string& program_dir) {
  if (FileExists(program_dir + "help.hhz")) return program_dir + "help.hhz";
  QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "folivane/help.hhz");
  return installed.isEmpty() ? std::string() : FileSystemName(installed);
}

std::string FindViewerProgram(const std::string& program_dir) {
  if (IsExecutableFile(program_dir + "fvviewer")) return program_dir + "fvviewer";
  QString found = QStandardPaths::findExecutable("fvviewer");
  return found.isEmpty() ? std::string() : FileSystemName(found);
}

std::string DialogStartFolder(const std::vector<std::string>& choices) {
  for (const std::string& choice : choices) {
    if (choice.empty()) continue;
    std::string native = NativePath(choice);
    if (DirectoryExists(native)) return native;
  }
  return FileSystemName(QDir::homePath());
}

TAuthoringPaths DefaultAuthoringPaths() {
  TAuthoringPaths p;
  p.ProgramDir = FileSystemName(QCoreApplication::applicationDirPath()) + "/";
  p.IniFile = AuthoringIniPath();
  p.HelpFile = FindHelpFile(p.ProgramDir);
  p.Viewer = FindViewerProgram(p.ProgramDir);
  return p;
}
