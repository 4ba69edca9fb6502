/*
 * Puts file names into the viewers' stored form and resolves link names. ExpandLinkName turns the
 * name into a server path, then lets the rule switches decide whether it is kept as absolute,
 * expanded with ExpandFileName, handed to the caller's fallback, or joined to the directory of the
 * base URL.
 */
#include "engine/base/link_names.h"

#include <vector>

#include "engine/base/engine_utils.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

std::string ExpandFileName(const std::string& name) {
  std::string s = name;
  ReplaceChar(s, '/', '\\');
  // A rooted name without a drive, such as "\a\b", is given "c:".
  std::string drive = "c:";
  if (s.size() >= 2 && s[1] == ':') {
    drive = LowerCase(s.substr(0, 2));
    s.erase(0, 2);
  } else if (s.empty() || s[0] != '\\') {
    std::string cwd = GetCurrentDir();
    ReplaceChar(cwd, '/', '\\');
    // A name with neither a drive nor a leading "\" goes under the current directory, whose
    // separators are made "\" first so the split below sees one kind.
    s = cwd + "\\" + s;
  }
  std::vector<std::string> parts = NormalComponents(s, '\\');
  std::string out = drive;
  for (const auto& p : parts) out += "\\" + p;
  // When nothing is left, as for "c:", the root "c:\" is still returned.
  if (parts.empty()) out += "\\";
  return LowerCase(out);
}

std::string TrimServerRoot(const std::string& root) {
  std::string s = Trim(root);
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

std::string ExpandLinkName(const std::string& name, const std::string& server_root,
                           const std::string& base,
                           const std::function<std::string(const std::string&)>& without_base,
                           const TLinkNameRule& rule) {
  std::string s = UrlToServerPath(Trim(name), server_root);
  // With DriveOnly, only a colon in second place counts, so "c:\x" is absolute but "ab:x" is not.
  bool absolute = rule.DriveOnly ? (s.size() >= 2 && s[1] == ':') : s.find(':') != std::string::npos;
  if (absolute) return s;
  if (rule.RootedIsAbsolute && !s.empty() && s[0] == '\\') return ExpandFileName(s);
  if (SameText(base, "DosPath")) return rule.ExpandUnderDosPath ? ExpandFileName(s) : s;
  if (base.empty()) return without_base(s);
  // The base goes through UrlToDosPath, percent-decoded only when rule.DecodeBase is set, before
  // its directory is taken.
  std::string joined = ExtractFilePath(UrlToDosPath(base, rule.DecodeBase)) + s;
  return rule.ExpandJoined ? ExpandFileName(joined) : joined;
}
