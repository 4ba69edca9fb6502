/*
 * Finds the first line equal to "[key]" in a settings list, compared exactly, and reads the line
 * after it as text, as an "ON" flag or as an integer. OnOff writes flags in the form booleanOp
 * accepts.
 */
#include "publication/settings_reader.h"

#include "platform/core/text.h"

int FindLine(const TStringList& list, const std::string& line) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == line) return i;
  return -1;
}

std::string textOp(const TStringList& list, const std::string& key) {
  int i = FindLine(list, "[" + key + "]");
  // A key on the last line has no value: it reads as empty.
  if (i < 0 || i + 1 >= list.Count()) return std::string();
  return list[i + 1];
}

bool booleanOp(const TStringList& list, const std::string& key) { return textOp(list, key) == "ON"; }

int32_t intOp(const TStringList& list, const std::string& key) {
  std::string t = textOp(list, key);
  // An empty or absent value gives 0 without calling StrToInt.
  return t.empty() ? 0 : StrToInt(t);
}

std::string OnOff(bool value) { return value ? "ON" : "OFF"; }
