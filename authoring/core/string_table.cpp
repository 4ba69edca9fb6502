#include "authoring/core/string_table.h"

#include <string_view>

#include "platform/core/string_table.h"

// Defined by the source generated from resources/authoring/strings.txt.
const unsigned char* AuthoringStringTable_data();
unsigned long AuthoringStringTable_size();

std::string loadResString(int id) {
  // The build has read the table with the same reader and refused it had
  // a line been broken.
  static const TStringTable table(
      std::string_view(reinterpret_cast<const char*>(AuthoringStringTable_data()), AuthoringStringTable_size()));
  return table.Text(id);
}
