/*
 * Turns link names and paths as publications write them into the forms the viewer compares and
 * opens: normalized names, folder-relative joins, checks for ".." segments, trimmed directories
 * and bare file names, plus clamped rounding. The functions keep no state and do their text work
 * through the engine's and platform's helpers.
 */
#include "viewer/utils/viewer_utils.h"

#include <cmath>
#include <climits>
#include <string_view>

#include "engine/base/engine_utils.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

std::string normalizeLinkName(const std::string& name, bool keepCase) {
  std::string s = trimSpaces(name);
  if (!keepCase) s = LowerCase(s);
  s = UrlToDosPath(s, false);
  // Drops up to three characters, so "%20x.htm" becomes "x.htm", and a name shorter than three
  // characters that starts with "%" becomes empty.
  if (!s.empty() && s[0] == '%') s.erase(0, s.size() >= 3 ? 3 : s.size());
  DecodePercentEscapes(s, TPercentRule::EachOnce);
  return s;
}

std::string JoinLinkPath(const std::string& dir, const std::string& path) {
  std::string whole = dir + path;
  // Both separators become "\" so that the single split below sees every segment.
  ReplaceChar(whole, '/', '\\');
  std::string joined;
  for (const std::string& part : NormalComponents(whole, '\\')) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

namespace {

// Calls each(segment) for the segments of a link path in order, until it
// answers true; whether one did.
template <typename F>
bool AnySegment(const std::string& path, F each) {
  // The bound is "<=" so a trailing separator still yields a final empty segment, and an empty
  // path yields one empty segment; after the last segment start becomes size+1 and the loop ends.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (each(std::string_view(path).substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool ClimbsUp(const std::string& path) {
  return AnySegment(path, [](std::string_view segment) { return segment == ".."; });
}

bool ClimbsAboveTop(const std::string& path) {
  int depth = 0;
  return AnySegment(path, [&depth](std::string_view segment) {
    // "a/../../x.htm" counts depth 1, then 0, then -1, which answers true.
    if (segment == "..") return --depth < 0;
    if (!segment.empty() && segment != ".") ++depth;
    return false;
  });
}

std::string stripLastDir(const std::string& dir) {
  if (dir.size() < 2) return "";
  // The search starts before the final character so that a trailing separator is skipped: "a\b\"
  // finds the "\" at index 1 and gives "a\".
  size_t p = dir.find_last_of("\\/", dir.size() - 2);
  return p == std::string::npos ? "" : dir.substr(0, p + 1);
}

int floatToText(long double x) {
  if (std::isnan(x)) return 0;
  long double r = std::round(x);
  // The clamping compares in long double before any cast, so a value such as 1e12 gives INT_MAX.
  if (r >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

std::string extraeNombre(const std::string& name) {
  std::string s = name;
  ReplaceChar(s, '/', '\\');
  return ExtractFileName(s);
}
