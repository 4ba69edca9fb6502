// Launcher files of the desktop menu: a ".desktop" entry per publication,
// a ".directory" entry that names the menu folder (the publication's group)
// and a ".menu" file that merges that folder into the applications menu and
// fills it with the entries of one category. Texts are UTF-8.
#pragma once

#include <string>

struct TLauncher {
  std::string name;          // the menu item
  std::string comment;       // a line of description (may be empty)
  std::string program;       // absolute path of the viewer
  std::string argument;      // absolute path of the publication
  std::string working_dir;   // the install folder
  std::string icon;          // absolute path of a PNG, or empty
  std::string category;      // "X-..." category of the menu folder
};

// A string value of a desktop entry: "\" as "\\", line breaks and tabs as
// "\n", "\t", "\r", and a leading blank as "\s".
std::string DesktopEscape(const std::string& value);
// One argument of the Exec key: quoted when it holds a reserved character,
// with "\"", "`", "$" and "\" escaped inside the quotes, and "%" doubled.
// The result still goes through DesktopEscape when it is written.
std::string DesktopExecArgument(const std::string& arg);

std::string DesktopEntryText(const TLauncher& launcher);
std::string DirectoryEntryText(const std::string& name);
std::string MergedMenuText(const std::string& menu_name, const std::string& directory_file,
                           const std::string& category);
