// Fuzzes the reading of a publication's settings list: "config.ttt" is
// descrambled and read as lines, and every key of the list is looked up as
// text, boolean and number. Scrambling the descrambled bytes must give the
// input back (a 0 byte comes back as 255).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/string_list.h"
#include "publication/scramble.h"
#include "publication/settings_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TMemoryStream s(bytes);
  descrambleStream(s);
  TMemoryStream again(s.ToString());
  scrambleStream(again);
  std::string back = again.ToString();
  if (back.size() != bytes.size()) abort();
  for (size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<uint8_t>(back[i]) != (bytes[i] == 0 ? 255 : static_cast<uint8_t>(bytes[i]))) abort();

  // The plain bytes as a list, and the list of the descrambled bytes.
  for (TMemoryStream* stream : {static_cast<TMemoryStream*>(nullptr), &s}) {
    TMemoryStream plain(bytes);
    TStream& source = stream != nullptr ? *stream : plain;
    source.SetPosition(0);
    TStringList list;
    list.LoadFromStream(source);
    int keys = 0;
    for (int i = 0; i < list.Count() && keys < 64; ++i) {
      const std::string& line = list[i];
      if (line.size() < 3 || line.front() != '[' || line.back() != ']') continue;
      std::string key = line.substr(1, line.size() - 2);
      ++keys;
      (void)textOp(list, key);
      (void)booleanOp(list, key);
      try {
        (void)intOp(list, key);
      } catch (const Exception&) {
      }
      if (FindLine(list, line) < 0) abort();
    }
  }
  return 0;
}
