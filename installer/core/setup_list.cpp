/*
 * Reads and checks a setup's line list. It finds the list file in the setup folder and splits it
 * into lines. The first six lines are headings, and the rest come in threes: file name, size and
 * title. Each name must be a plain file name, must not be one of the installer's own, and must be
 * unique ignoring case, while each size must be decimal digits. Any failure throws ESetupList.
 */
#include "installer/core/setup_list.h"

#include <set>

#include "installer/core/setup_source.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "publication/setup_names.h"

namespace {

// Splits at LF and drops one CR before it; a final LF adds no empty line, so "a\r\nb\n" gives "a"
// and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    std::string line = bytes.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  // Refuses names meaning the folder itself or its parent, and names over 255 bytes.
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

TSetupList ParseSetupList(const std::string& bytes, bool split) {
  if (bytes.size() > kMaxSetupListBytes) throw ESetupList("The setup list is larger than the installer reads");
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < 6) throw ESetupList("The setup list is too short");
  TSetupList list;
  list.split = split;
  list.group = lines[0];
  list.icon = lines[1];
  list.path = lines[2];
  list.speech = lines[3];
  list.title = lines[4];
  list.language = lines[5];
  // The rest comes in threes; empty lines after the last three are ignored.
  size_t end = lines.size();
  while (end > 6 && (end - 6) % 3 != 0 && lines[end - 1].empty()) --end;
  if ((end - 6) % 3 != 0 || end == 6) throw ESetupList("The setup list names no publication, or one is incomplete");
  if ((end - 6) / 3 > kMaxSetupEntries)
    throw ESetupList("The setup list names more than " + std::to_string(kMaxSetupEntries) + " publications");
  std::set<std::string> names;
  for (size_t i = 6; i < end; i += 3) {
    TSetupBook e;
    e.file_name = lines[i];
    if (!IsPlainFileName(e.file_name)) throw ESetupList("The setup list holds a name that is not a plain file name: " + e.file_name);
    if (IsSetupOwnFileName(e.file_name))
      throw ESetupList("The setup list names a file of the installer's own as a publication: " + e.file_name);
    const std::string& size = lines[i + 1];
    // At most 15 digits, so std::stoll cannot overflow.
    if (size.empty() || size.size() > 15 || size.find_first_not_of("0123456789") != std::string::npos)
      throw ESetupList("The setup list holds a size that is not a number: " + size);
    e.size = std::stoll(size);
    e.title = lines[i + 2];
    // Compared lower-cased, so "Book.dat" and "book.dat" clash.
    if (!names.insert(LowerCase(e.file_name)).second)
      throw ESetupList("The setup list names a publication twice: " + e.file_name);
    list.entries.push_back(e);
  }
  return list;
}

TSetupList ReadSetupList(const std::string& folder) {
  std::string bytes;
  try {
    // One byte more than a list may have, so that a longer one is refused.
    TSetupSource source(folder);
    // The plain list is tried first; only the split list marks the set as split.
    if (source.ReadUpTo(kSetupListFile, kMaxSetupListBytes + 1, bytes)) return ParseSetupList(bytes, false);
    if (source.ReadUpTo(kSplitSetupListFile, kMaxSetupListBytes + 1, bytes)) return ParseSetupList(bytes, true);
  } catch (const EFOpenError&) {
  }
  throw ESetupList(std::string("This folder holds no setup list (") + kSetupListFile + " or " + kSplitSetupListFile +
                   "): " + folder);
}
