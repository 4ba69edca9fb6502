/*
 * Builds the text of the three launcher files: a desktop entry for one publication, a directory
 * entry naming the menu folder, and a merged menu that places that folder in the applications menu
 * and fills it by category. Every string value of the two entries goes through DesktopEscape. The
 * Exec line first quotes each of its two arguments with DesktopExecArgument and then escapes the
 * joined line, so a backslash added inside the quotes ends up doubled in the file. The menu file
 * takes its values through XmlEscape instead.
 */
#include "installer/core/desktop_entry.h"

namespace {

// Replaces the five characters that have meaning in XML with their entities; every other byte,
// UTF-8 bytes included, is copied as it is.
std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string DesktopEscape(const std::string& value) {
  std::string out;
  // Only a blank at index 0 becomes "\s"; blanks further in stay, so " a b" gives "\sa b".
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == ' ' && i == 0) out += "\\s";
    else out += c;
  }
  return out;
}

std::string DesktopExecArgument(const std::string& arg) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument is quoted too, so it still stands as "" on the Exec line.
  bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
  std::string out;
  for (char c : arg) {
    // A "%" is doubled whether or not the argument is quoted, so "50%" gives "50%%".
    if (c == '%') {
      out += "%%";
    } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return quote ? "\"" + out + "\"" : out;
}

std::string DesktopEntryText(const TLauncher& l) {
  std::string t = "[Desktop Entry]\n";
  t += "Type=Application\n";
  t += "Version=1.0\n";
  t += "Name=" + DesktopEscape(l.name) + "\n";
  if (!l.comment.empty()) t += "Comment=" + DesktopEscape(l.comment) + "\n";
  // The two arguments are quoted separately, joined by one blank, and only then escaped: an
  // argument "a$" becomes "a\$" inside quotes, and "\\$" in the file.
  t += "Exec=" + DesktopEscape(DesktopExecArgument(l.program) + " " + DesktopExecArgument(l.argument)) + "\n";
  t += "Path=" + DesktopEscape(l.working_dir) + "\n";
  if (!l.icon.empty()) t += "Icon=" + DesktopEscape(l.icon) + "\n";
  t += "Terminal=false\n";
  t += "Categories=" + l.category + ";\n";
  return t;
}

std::string DirectoryEntryText(const std::string& name) {
  return "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + DesktopEscape(name) + "\n";
}

std::string MergedMenuText(const std::string& menu_name, const std::string& directory_file,
                           const std::string& category) {
  return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
         "<Menu>\n"
         "  <Name>Applications</Name>\n"
         "  <Menu>\n"
         "    <Name>" + XmlEscape(menu_name) + "</Name>\n"
         "    <Directory>" + XmlEscape(directory_file) + "</Directory>\n"
         "    <Include>\n"
         "      <Category>" + XmlEscape(category) + "</Category>\n"
         "    </Include>\n"
         "  </Menu>\n"
         "</Menu>\n";
}
