# The include check (see FvIncludeCheck.cmake), run at build time:
#   cmake -DTOP=<repository> -DRULES=<include_rules.cmake> -DSTAMP=<file> -P check_includes.cmake
# Every fault is named with its file and include; any fault fails the step.
cmake_minimum_required(VERSION 3.22)
include(${RULES})

set(faults 0)
function(fault file text)
  message("${TOP}/${file}: ${text}")
  math(EXPR n "${faults} + 1")
  set(faults ${n} PARENT_SCOPE)
endfunction()

# A preprocessor directive that includes something, in any spelling the
# compiler takes: "#" or its digraph "%:", blanks or a comment before the
# name, "include", "include_next" or "import".
set(directive "^[ \t]*(#|%:)[ \t]*(/\\*|include|import)")
# The one form the check reads: #include with a plain path in quotes or in
# angle brackets, and nothing after it but blanks or a comment.
set(plain_path "[A-Za-z0-9_.+/-]+")
set(plain "^[ \t]*#[ \t]*include[ \t]*(\"${plain_path}\"|<${plain_path}>)[ \t]*(//.*|/\\*.*)?$")

foreach(file ${FV_FILES})
  get_filename_component(dir ${file} DIRECTORY)
  string(MAKE_C_IDENTIFIER "${dir}" id)
  set(in_library FALSE)
  if(dir IN_LIST FV_ROOT_FOLDERS)
    set(in_library TRUE)
  endif()
  # The file's lines as a list: the characters a list would take apart or
  # group (";", "[" and "]") are set aside first, so that every line stays
  # one entry whatever it holds.
  file(READ ${TOP}/${file} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "${directive}")
      continue()
    endif()
    if(NOT line MATCHES "${plain}")
      string(REPLACE "<semicolon>" ";" shown "${line}")
      string(REPLACE "<open>" "[" shown "${shown}")
      string(REPLACE "<close>" "]" shown "${shown}")
      fault(${file} "cannot read '${shown}': include a header by its plain path, #include \"path\" or #include <path>")
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    set(quoted FALSE)
    if(line MATCHES "include[ \t]*\"")
      set(quoted TRUE)
    endif()
    # A project header: a quoted path with a folder, or a path in angle
    # brackets that begins with a folder of the repository. Both are
    # checked alike, whichever way they are written.
    string(REGEX REPLACE "/.*$" "" first "${path}")
    set(project FALSE)
    if((quoted AND path MATCHES "/") OR (path MATCHES "/" AND first IN_LIST FV_PROJECT_FOLDERS))
      set(project TRUE)
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    if(path MATCHES "(^|/)\\.\\.?(/|$)")
      fault(${file} "relative include \"${path}\": name the header from the top of the repository")
    elseif(NOT project)
      continue()
    elseif(NOT EXISTS ${TOP}/${path})
      fault(${file} "\"${path}\" names no header from the top of the repository")
    elseif(in_library AND NOT folder IN_LIST FV_ALLOWED_${id})
      fault(${file} "\"${path}\": ${dir} does not build on ${folder}")
    elseif(in_library AND path IN_LIST FV_INTERNAL AND NOT folder IN_LIST FV_OWN_${id})
      fault(${file} "\"${path}\" is internal to the library of ${folder}")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layers")
endif()
file(TOUCH ${STAMP})
