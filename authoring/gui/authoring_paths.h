// Where the authoring program finds its files on Linux: its settings file
// folivane.ini in the user's configuration folder, its help file beside the
// program or in the installed data folder, and the viewer program beside
// the program or on PATH.
#pragma once

#include <string>
#include <vector>

struct TAuthoringPaths {
  std::string ProgramDir;  // the program's folder, a Linux path ending in "/"
  std::string IniFile;     // Linux path of folivane.ini
  std::string HelpFile;    // Linux path of help.hhz; "" when there is none
  std::string Viewer;      // Linux path of fvviewer; "" when there is none
};

// $XDG_CONFIG_HOME/folivane/folivane.ini (~/.config when the variable is not
// set); the folder is created when it is missing.
std::string AuthoringIniPath();
// help.hhz beside the program, else in a "folivane" folder of the installed
// data folders; "" when neither holds one.
std::string FindHelpFile(const std::string& program_dir);
// fvviewer beside the program, else the first executable of that name on
// PATH; "" when there is none.
std::string FindViewerProgram(const std::string& program_dir);
// All of the above for the running program.
TAuthoringPaths DefaultAuthoringPaths();

// The folder a file dialog or the folder chooser starts in: the first of
// choices (stored or Linux paths; "" stands for none) that is an existing
// folder, else the user's home folder, never the program's own folder. A
// Linux path.
std::string DialogStartFolder(const std::vector<std::string>& choices);
