/*
 * Derives the stored names of project files and publications from what the user typed or chose.
 */
#include "authoring/core/project_names.h"

#include "authoring/core/general.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

std::string corrigepath(const std::string& path) {
  // A path without "\" is taken whole as the directory. Example: "C:\Pub\a.pub" gives "c:\pub\".
  size_t slash = path.find_last_of('\\');
  std::string dir = slash == std::string::npos ? path : path.substr(0, slash + 1);
  return addBackslash(LowerCase(dir));
}

std::string correctExt(const std::string& name, const std::string& ext) {
  // The file-name part starts after the last "\", "/" or ":", so a dot in a folder name does not
  // count.
  size_t slash = name.find_last_of("\\/:");
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t first_dot = name.find('.', start);
  if (first_dot == std::string::npos) return name + ext;
  if (LowerCase(ExtractFileExt(name)) == LowerCase(ext)) return name;
  // Example: "book.old.txt" with ".pub" gives "book.pub".
  return name.substr(0, first_dot) + ext;
}

std::string storedName(const std::string& chosen) {
  // A name with a drive is only lower-cased; any other goes through StoredPath.
  return chosen.size() >= 2 && chosen[1] == ':' ? LowerCase(chosen) : StoredPath(chosen);
}

std::string storedAsTyped(const std::string& chosen) {
  return storedName(ExtractFilePath(chosen)) + ExtractFileName(chosen);
}
