// The string-table reader of all three programs, fed any bytes: a table
// read whole keeps only entries of the table's form (numbers 0 to 65535,
// texts of at most 255 characters without a line feed), each looked up by
// number and language; a broken one names a line the bytes have and leaves
// the table read before as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TStringTable table("1\tbefore\n1001\tantes\n");
  try {
    table.LoadFromString(bytes);
  } catch (const EStringTableError& e) {
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    if (e.Line() < 1 || static_cast<size_t>(e.Line()) > lines) __builtin_trap();
    if (table.Count() != 2 || table.Text(1, "SP") != "antes") __builtin_trap();
    return 0;
  }
  for (const auto& [id, text] : table.Entries()) {
    if (id < 0 || id > 65535 || text.size() > TStringTable::kMaxLength) __builtin_trap();
    if (text.find('\n') != std::string::npos) __builtin_trap();
    if (table.Text(id) != text) __builtin_trap();
    const int base = id % 1000;
    const char* code = kTableLanguages[(id / 1000) % kLanguageCount];
    if (id < 1000 * kLanguageCount && table.Text(base, code) != text) __builtin_trap();
  }
  return 0;
}
