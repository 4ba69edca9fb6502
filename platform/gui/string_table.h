// Language string tables: texts by number, at most 255 characters each, as
// the program's captions and messages.
//
// Table format (the same as the authoring program's table in
// resources/authoring/): a text file of Windows-1252 bytes, one entry per
// line: the decimal number, one TAB, then the text up to the end of the line
// exactly as it is shown (leading and trailing blanks count; a CR before the
// line feed is not part of it). Lines that are empty or begin with "#" are
// ignored. A line without a number and a TAB, a number outside 0..65535, a
// number given twice or a text longer than 255 characters makes the whole
// table invalid: the loader raises EStringTableError naming the line, so a
// broken table is found when it is built, not when a message is shown.
#pragma once

#include <map>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/stream.h"

FV_DECLARE_EXCEPTION(EStringTableError, Exception);

class TStringTable {
 public:
  static constexpr size_t kMaxLength = 255;

  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& path);
  // A table registered as a resource of type "STRINGS".
  void LoadFromResource(const std::string& name);
  void LoadFromString(const std::string& text);

  // The text of a number, empty when the table has none.
  std::string Text(int id) const;
  bool Has(int id) const { return texts_.count(id) > 0; }
  size_t Count() const { return texts_.size(); }
  void Clear() { texts_.clear(); }

 private:
  std::map<int, std::string> texts_;
};
