# Writes the bytes of IN as a C++ source OUT with ID_data() and ID_size().
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n"
  "namespace { const unsigned char kBytes[] = {${bytes} 0}; }\n"
  "const unsigned char* ${ID}_data() { return kBytes; }\n"
  "unsigned long ${ID}_size() { return ${size}; }\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
