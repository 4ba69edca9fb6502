// Feeds arbitrary bytes to the HTML tokenizer through a memory buffer and a
// memory stream, with the include handler and the META and BGSOUND hooks
// installed, reading symbols to the end. The tokenizer must never read out
// of bounds, loop forever or fail with anything but its parse error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/markup/html_tables.h"
#include "engine/markup/html_tokenizer.h"
#include "platform/core/stream.h"

namespace {
void Drain(THtmlTokenizer& t, size_t limit) {
  for (size_t n = 0; n < limit && t.Sy() != TokenKind::EndOfSource; ++n) {
    t.NextSymbol();
    uint32_t color;
    for (const auto& a : t.Attributes()) ColorFromText(a->Name, color);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  {
    THtmlTokenizer t;
    t.OnInclude = [](TObject*, const std::string& command, std::unique_ptr<TStringList>,
                     std::string& buffer) { buffer = "<B>" + command + "</B>"; };
    t.OnMeta = [](const std::string&) {};
    t.OnBgSound = [](const std::string&) {};
    try {
      t.StartBuffer(text.data(), text.size());
      t.Preformatted = size > 0 && (data[0] & 1);
      Drain(t, size + 16);
    } catch (const EParseError&) {
    }
  }
  {
    TMemoryStream stream(text);
    THtmlTokenizer t;
    try {
      t.StartStream(&stream);
      Drain(t, size + 16);
    } catch (const EParseError&) {
    }
  }
  return 0;
}
