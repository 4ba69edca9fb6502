/*
 * Parses the TAB-separated table into a fresh map and swaps it in only after every line has
 * passed. A load that throws therefore leaves the previous texts untouched. The stream, file and
 * resource loaders each read the remaining bytes and hand them to LoadFromString.
 */
#include "platform/gui/string_table.h"

#include "platform/core/text.h"

namespace {

// The line number counts every line, empty and comment lines included, so it matches the file's
// own line.
[[noreturn]] void Bad(int line, const std::string& why) {
  throw EStringTableError("String table line " + IntToStr(line) + ": " + why);
}

}  // namespace

void TStringTable::LoadFromString(const std::string& text) {
  std::map<int, std::string> loaded;
  size_t pos = 0;
  int line_no = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // After the last line the position runs past the text and the loop ends. A final line without
    // a line feed is still read.
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) Bad(line_no, "no TAB after the number");
    std::string number = line.substr(0, tab);
    // At most five digits keeps stoi in range before the 65535 check: "70000" passes here and
    // fails below, while "123456" fails here.
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
      Bad(line_no, "bad number");
    int id = std::stoi(number);
    if (id > 65535) Bad(line_no, "bad number");
    if (loaded.count(id)) Bad(line_no, "number " + number + " given twice");
    std::string value = line.substr(tab + 1);
    // The limit counts bytes, which in Windows-1252 are characters, after the CR has been removed.
    if (value.size() > kMaxLength) Bad(line_no, "text longer than 255 characters");
    loaded[id] = value;
  }
  texts_ = std::move(loaded);
}

void TStringTable::LoadFromStream(TStream& stream) {
  int64_t n = stream.Size() - stream.Position();
  // Reads from the stream's current position to its end; a stream with nothing left loads an empty
  // table.
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) stream.ReadBuffer(text.data(), n);
  LoadFromString(text);
}

void TStringTable::LoadFromFile(const std::string& path) {
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TStringTable::LoadFromResource(const std::string& name) {
  TResourceStream r(name, "STRINGS");
  LoadFromStream(r);
}

std::string TStringTable::Text(int id) const {
  auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}
