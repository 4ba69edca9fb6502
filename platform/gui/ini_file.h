// INI files of our own: "[Section]" lines followed by "key=value" lines.
// Section and key names compare without regard to case; a value is kept
// exactly as written after the first "=" (no escaping of backslashes,
// commas or semicolons, no trimming), so what is written reads back the
// same. Lines starting with ";" are comments and are kept. Every write goes
// to the file at once, as the framework's INI file does; the file is
// written with CR LF line ends, bytes as they are (Windows-1252), and
// replaced in one step (file_replace.h), so a failed write leaves the old
// file whole.
#pragma once

#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/string_list.h"

FV_DECLARE_EXCEPTION(EIniFileException, Exception);

class TIniFile {
 public:
  // Reads the file when it exists; a missing file is an empty one.
  explicit TIniFile(std::string path);

  const std::string& FileName() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // A value that is not a whole number gives def.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // Any integer other than 0 is true; no number gives def.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  // A section or key name that could not be read back (empty key, "=" or a
  // line break in it, "]" in a section) raises EIniFileException.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" or "0"

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Key names of a section, in file order.
  void ReadSection(const std::string& section, TStringList& keys) const;
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);
  // Writes the file now (the write calls already do).
  void UpdateFile() const;

 private:
  struct Entry {
    std::string key;    // empty for a comment or blank line
    std::string value;  // the whole line for a comment
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(const std::string& section) const;
  Section* Find(const std::string& section);
  const Entry* FindKey(const Section* s, const std::string& key) const;
  void Load();

  std::string path_;
  std::vector<Entry> preamble_;  // lines before the first section
  std::vector<Section> sections_;
};
