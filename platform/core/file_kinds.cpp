/*
 * Sorts names into pages and pictures by comparing the lower-cased extension against fixed lists.
 */
#include "platform/core/file_kinds.h"

#include <initializer_list>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace {

bool ExtensionIsOneOf(const std::string& name, std::initializer_list<const char*> extensions) {
  // Lower-casing lets ".HTML" match, while comparing whole strings keeps ".htmx" out.
  const std::string ext = LowerCase(ExtractFileExt(name));
  for (const char* e : extensions)
    if (ext == e) return true;
  return false;
}

}  // namespace

bool IsPageName(const std::string& name) { return ExtensionIsOneOf(name, {".htm", ".html"}); }

bool IsPictureName(const std::string& name) {
  return ExtensionIsOneOf(name, {".gif", ".jpg", ".jpeg", ".png", ".bmp"});
}
