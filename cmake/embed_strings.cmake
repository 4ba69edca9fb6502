# Turns the string table text file IN into a C++ source OUT that defines
# AuthoringStringTableText() over the file's bytes.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}.tmp"
  "// Generated from resources/authoring/strings.txt; do not edit.\n"
  "#include <string_view>\n"
  "namespace { const unsigned char kTable[] = {${bytes} 0}; }\n"
  "std::string_view AuthoringStringTableText() {\n"
  "  return std::string_view(reinterpret_cast<const char*>(kTable), sizeof kTable - 1);\n"
  "}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
