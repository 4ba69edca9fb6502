/*
 * Keeps a whole INI file in memory: the lines before the first section, then the sections in file
 * order, each holding its lines in order. Load parses the file once, in the constructor. Reads
 * search these lists by name without regard to case. Every change rebuilds the whole text in
 * UpdateFile and replaces the file, so comments, blank lines and order come back as they were
 * loaded.
 */
#include "platform/gui/ini_file.h"

#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"

TIniFile::TIniFile(std::string path) : path_(std::move(path)) { Load(); }

void TIniFile::Load() {
  if (!FileExists(path_)) return;
  TMemoryStream m;
  m.LoadFromFile(path_);
  std::string text = m.ToString();
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // After the last line, end + 1 passes text.size(), which ends the loop.
    pos = end + 1;
    // Strips the CR of a CR LF line end, so files with either kind of line end give the same
    // entries.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      // A header with no "]" takes the rest of the line as its name: "[Main" gives "Main".
      std::string name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // A repeated header reopens the section that already exists, so the entries under "[a]" and
      // under a later "[A]" end up in one section.
      current = Find(name);
      if (!current) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    Entry e;
    size_t eq = line.find('=');
    // A line that is blank, starts with ";", has no "=" or has an empty key (such as "=x") becomes
    // a keyless entry holding the whole line. FindKey skips such entries, and UpdateFile writes
    // them back unchanged. The key is trimmed but the value is not: "  k = v " gives key "k" and
    // value " v ".
    if (!trimmed.empty() && trimmed[0] != ';' && eq != std::string::npos && !Trim(line.substr(0, eq)).empty()) {
      e.key = Trim(line.substr(0, eq));
      e.value = line.substr(eq + 1);
    } else {
      e.value = line;
    }
    (current ? current->entries : preamble_).push_back(std::move(e));
  }
}

const TIniFile::Section* TIniFile::Find(const std::string& section) const {
  for (const Section& s : sections_)
    if (AnsiCompareText(s.name, section) == 0) return &s;
  return nullptr;
}

TIniFile::Section* TIniFile::Find(const std::string& section) {
  // The non-const overload reuses the const search; the cast only gives back the constness that
  // this call already has.
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->Find(section));
}

const TIniFile::Entry* TIniFile::FindKey(const Section* s, const std::string& key) const {
  if (!s) return nullptr;
  for (const Entry& e : s->entries)
    if (!e.key.empty() && AnsiCompareText(e.key, key) == 0) return &e;
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Entry* e = FindKey(Find(section), key);
  return e ? e->value : def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const Entry* e = FindKey(Find(section), key);
  // The value is trimmed before parsing, so "k= 42 " reads as 42.
  return e ? StrToIntDef(Trim(e->value), def) : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // def is passed on as 1 or 0, so a missing key or a value such as "abc" gives back def itself.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Names that could not be read back are not written.
  if (Trim(key).empty() || key.find('=') != std::string::npos || key.find('\n') != std::string::npos ||
      section.find(']') != std::string::npos || section.find('\n') != std::string::npos)
    throw EIniFileException("Invalid INI file name or key \"" + key + "\"");
  std::string clean = value;
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';  // one value, one line
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  Entry* e = const_cast<Entry*>(FindKey(s, key));
  if (e)
    e->value = clean;
  else
    s->entries.push_back({Trim(key), clean});
  // Each single write rewrites the whole file.
  UpdateFile();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(Find(section), key) != nullptr;
}

void TIniFile::ReadSection(const std::string& section, TStringList& keys) const {
  keys.Clear();
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries)
      if (!e.key.empty()) keys.Add(e.key);
}

void TIniFile::EraseSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (AnsiCompareText(it->name, section) == 0) {
      // Erasing a section that does not exist leaves the file untouched and unwritten.
      sections_.erase(it);
      UpdateFile();
      return;
    }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Section* s = Find(section);
  if (!s) return;
  for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
    if (!it->key.empty() && AnsiCompareText(it->key, key) == 0) {
      s->entries.erase(it);
      UpdateFile();
      return;
    }
}

void TIniFile::UpdateFile() const {
  std::string out;
  auto put = [&out](const Entry& e) {
    // A keyless entry is written back as its raw line; a keyed one is written as key=value, with
    // nothing around the "=".
    out += e.key.empty() ? e.value : e.key + "=" + e.value;
    out += "\r\n";
  };
  for (const Entry& e : preamble_) put(e);
  for (const Section& s : sections_) {
    // Sections are written even when they are empty, so a section made by a write that was later
    // emptied by DeleteKey still exists on the next load.
    out += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) put(e);
  }
  // Replaced in one step: a full disk or a crash never leaves a truncated
  // file.
  ReplaceFileContents(path_, out);
}
