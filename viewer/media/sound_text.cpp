#include "viewer/media/sound_text.h"

#include "platform/core/text.h"

TSoundText ParseSoundText(const std::string& text) {
  TSoundText result;
  const std::string s = UpperCase(trimSpaces(text));
  std::string source = s;
  if (text.find('=') != std::string::npos) {
    const size_t loop_at = s.find("LOOP");
    source = loop_at == std::string::npos ? s : s.substr(0, loop_at);
    const size_t rest_at = loop_at == std::string::npos ? 4 : loop_at + 5;
    const std::string rest = rest_at < s.size() ? s.substr(rest_at) : "";
    result.Loop = rest.find("INFINITE") != std::string::npos || rest.find("-1") != std::string::npos;
    result.Persistent = rest.find("PERSISTENT") != std::string::npos;
    if (*result.Persistent) result.Loop = true;
  }
  if (source.compare(0, 3, "SRC") == 0) source.erase(0, 3);
  size_t start = source.find_first_not_of("\"' =");
  source = start == std::string::npos ? "" : source.substr(start);
  // The name ends at a closing quote; its extension is the first dot of
  // the file's own name (after its folders: "..\" and folders with dots in
  // their names come before it).
  const std::string name = source.substr(0, source.find_first_of("\"'"));
  const size_t folder_end = name.find_last_of("\\/");
  const size_t dot = name.find('.', folder_end == std::string::npos ? 0 : folder_end + 1);
  result.Name = trimSpaces(dot == std::string::npos ? name : name.substr(0, dot + 4));
  return result;
}
