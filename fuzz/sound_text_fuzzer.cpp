// Fuzzes the reading of the text a sound is asked for with: a BGSOUND
// tag's text, the SRC of the engine's sound request or a sound link's name.
// The input is that text. The name comes out of the text upper-cased,
// without the quotes and blanks around it and at most three characters past
// the dot of its file's own name; a sound that goes on across links is one
// that loops, and only a text with "=" says anything about either.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/media/sound_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TSoundText sound = ParseSoundText(text);
  const std::string& name = sound.Name;
  if (name.size() > text.size()) std::abort();
  for (char c : name)
    if ((c >= 'a' && c <= 'z') || c == '"' || c == '\'') std::abort();
  if (!name.empty() && (name[0] == ' ' || name[0] == '=' || name.back() == ' ')) std::abort();
  // The extension is cut three characters after the first dot of the
  // file's own name.
  const size_t folder_end = name.find_last_of("\\/");
  const size_t dot = name.find('.', folder_end == std::string::npos ? 0 : folder_end + 1);
  if (dot != std::string::npos && name.size() > dot + 4) std::abort();
  if (text.find('=') == std::string::npos) {
    if (sound.Loop || sound.Persistent.has_value()) std::abort();
  } else {
    if (!sound.Persistent.has_value()) std::abort();
    if (*sound.Persistent && !sound.Loop) std::abort();
  }
  return 0;
}
