// Fuzzes the viewer's link-name routines: a link or FRAME SRC name expanded
// against a server root and a base under every rule switch, and the
// viewer's own normalising and directory routines, and the percent decoding
// and trimming they use. The input is
// "rule byte, name, LF, server root, LF, base".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/engine_utils.h"
#include "engine/base/link_names.h"
#include "platform/core/text.h"
#include "viewer/utils/viewer_utils.h"

namespace {

std::string Field(const std::string& s, size_t& at) {
  size_t end = s.find('\n', at);
  if (end == std::string::npos) end = s.size();
  std::string f = s.substr(at, end - at);
  at = end < s.size() ? end + 1 : end;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  uint8_t bits = data[0];
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t at = 0;
  std::string name = Field(input, at);
  std::string root = Field(input, at);
  std::string base = Field(input, at);

  TLinkNameRule rule;
  rule.RootedIsAbsolute = bits & 1;
  rule.DriveOnly = bits & 2;
  rule.ExpandUnderDosPath = bits & 4;
  rule.ExpandJoined = bits & 8;
  rule.DecodeBase = bits & 16;
  auto without_base = [](const std::string& n) { return ExpandFileName(n); };
  (void)ExpandLinkName(name, TrimServerRoot(root), base, without_base, rule);
  (void)ExpandLinkName(name, root, bits & 32 ? std::string("DosPath") : base, without_base, rule);
  std::string expanded = ExpandFileName(name);
  // A drive, then a path in which no ".." is left.
  if (expanded.size() < 2 || expanded[1] != ':') abort();
  if ((expanded + "\\").find("\\..\\") != std::string::npos) abort();

  (void)UrlToDosPath(name, false);
  std::string normal = normalizeLinkName(name, bits & 64);
  if (normal.size() > name.size()) abort();  // decoding only ever shortens
  (void)stripLastDir(base);
  (void)extraeNombre(name);
  (void)trimSpaces(name);
  for (TPercentRule rule : {TPercentRule::EachOnce, TPercentRule::UntilFirstBad}) {
    std::string decoded = name;
    DecodePercentEscapes(decoded, rule);
    if (decoded.size() > name.size()) abort();
  }
  return 0;
}
