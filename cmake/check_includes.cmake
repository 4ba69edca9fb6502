# The include check (see FvIncludeCheck.cmake), run at build time:
#   cmake -DTOP=<repository> -DRULES=<include_rules.cmake> -DSTAMP=<file>
#         [-DFILES=<file>...] [-DDEPFILE=<file>] -P check_includes.cmake
# It checks the FILES (paths from TOP; the rules' FV_FILES when none are
# named) and touches STAMP when they pass. DEPFILE, when given, receives the
# headers the compiler read, so that the build checks a file again when one
# of them changes. Every fault is named with its file and include, once; any
# fault fails the step.
#
# Two readings of each file:
#   - its text: every include is written #include "path" or #include <path>
#     with a plain path, no "." or ".." component, and a project header so
#     named exists;
#   - what the compiler reads: the file is preprocessed alone, with the top
#     of the repository as its include folder, and every header it reads,
#     however the include was spelled (a line continued, a comment before
#     it, a form feed, a byte-order mark...), is judged by the library of
#     the file that included it: a project header of a folder that library
#     does not build on, another library's internal header, a header
#     reached through a "." or ".." component, or one that does not exist.
# A file whose text is refused is not preprocessed: its faults are those of
# its text.
cmake_minimum_required(VERSION 3.22)
include(${RULES})
if(NOT DEFINED FILES)
  set(FILES ${FV_FILES})
endif()

# One fault, told once however many includes lead to it; the faults told
# are kept in a global property, so that every function may tell one.
function(fault file text)
  set(line "${TOP}/${file}: ${text}")
  string(SHA1 key "${line}")
  get_property(told GLOBAL PROPERTY fv_faults)
  if(NOT key IN_LIST told)
    set_property(GLOBAL APPEND PROPERTY fv_faults ${key})
    message("${line}")
  endif()
endfunction()

function(fault_count out)
  get_property(told GLOBAL PROPERTY fv_faults)
  list(LENGTH told n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# The lines of TEXT as a list in OUT: the characters a list would take apart
# or group (";", "[" and "]") are set aside first, so that every line stays
# one entry whatever it holds; shown_line() puts them back.
function(split_lines text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(shown_line line out)
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# A project header: a path that begins with one of the repository's folders.
function(is_project_path path out)
  string(REGEX REPLACE "/.*$" "" first "${path}")
  if(path MATCHES "/" AND first IN_LIST FV_PROJECT_FOLDERS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A preprocessor directive that includes something, in any spelling the
# compiler takes on one line: "#" or its digraph "%:", blanks or a comment
# before the name, "include", "include_next" or "import".
set(directive "^[ \t]*(#|%:)[ \t]*(/\\*|include|import)")
# The one form the check reads: #include with a plain path in quotes or in
# angle brackets, and nothing after it but blanks or a comment.
set(plain_path "[A-Za-z0-9_.+/-]+")
set(plain "^[ \t]*#[ \t]*include[ \t]*(\"${plain_path}\"|<${plain_path}>)[ \t]*(//.*|/\\*.*)?$")

# The text of FILE: how its includes are written.
function(judge_text file)
  file(READ ${TOP}/${file} text)
  split_lines("${text}" lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "${directive}")
      continue()
    endif()
    if(NOT line MATCHES "${plain}")
      shown_line("${line}" shown)
      fault(${file} "cannot read '${shown}': include a header by its plain path, #include \"path\" or #include <path>")
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    # A quoted path with a folder names a project header too.
    is_project_path("${path}" project)
    if(line MATCHES "include[ \t]*\"" AND path MATCHES "/")
      set(project TRUE)
    endif()
    if(path MATCHES "(^|/)\\.\\.?(/|$)")
      fault(${file} "relative include \"${path}\": name the header from the top of the repository")
    elseif(project AND NOT EXISTS ${TOP}/${path})
      fault(${file} "\"${path}\" names no header from the top of the repository")
    endif()
  endforeach()
endfunction()

# PATH relative to TOP in OUT, or "" when it lies outside.
function(path_in_top path out)
  string(LENGTH "${TOP}/" length)
  string(SUBSTRING "${path}" 0 ${length} head)
  if(head STREQUAL "${TOP}/")
    string(SUBSTRING "${path}" ${length} -1 rest)
    set(${out} "${rest}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The include of HEADER (a path as the compiler opened it) by INCLUDER,
# judged by the library of the includer's folder.
function(judge_read includer header)
  cmake_path(NORMAL_PATH includer)
  path_in_top("${includer}" from)
  path_in_top("${header}" path)
  if(from STREQUAL "" OR path STREQUAL "")
    return()
  endif()
  if(path MATCHES "(^|/)\\.\\.?(/|$)")
    fault(${from} "relative include \"${path}\": name the header from the top of the repository")
    return()
  endif()
  # The files of a library are held to its floor; tests, benchmarks,
  # fuzzers and tools may include any header.
  is_project_path("${path}" project)
  get_filename_component(dir ${from} DIRECTORY)
  if(NOT project OR NOT dir IN_LIST FV_ROOT_FOLDERS)
    return()
  endif()
  get_filename_component(folder ${path} DIRECTORY)
  string(MAKE_C_IDENTIFIER "${dir}" id)
  if(NOT folder IN_LIST FV_ALLOWED_${id})
    fault(${from} "\"${path}\": ${dir} does not build on ${folder}")
  elseif(path IN_LIST FV_INTERNAL AND NOT folder IN_LIST FV_OWN_${id})
    fault(${from} "\"${path}\" is internal to the library of ${folder}")
  endif()
endfunction()

# A project header that FILE's preprocessing did not find (MISSING): named
# at the include the compiler stops on, or at FILE when it stops elsewhere.
function(judge_missing file missing compile)
  execute_process(COMMAND ${compile} -E -o /dev/null ${TOP}/${file}
    OUTPUT_QUIET ERROR_VARIABLE errors)
  set(at ${file})
  if(errors MATCHES "(^|\n)([^\n]+):[0-9]+:[0-9]+: fatal error: '?([^':\n]+)'?(: No such file| file not found)")
    set(name "${CMAKE_MATCH_3}")
    path_in_top("${CMAKE_MATCH_2}" from)
    if(name IN_LIST missing AND NOT from STREQUAL "")
      set(at ${from})
      set(missing ${name})
    endif()
  endif()
  foreach(name ${missing})
    fault(${at} "\"${name}\" names no header from the top of the repository")
  endforeach()
endfunction()

# What the compiler reads of FILE: its headers as a tree (-H), every header
# it depends on (-M), and those it did not find (-MG, so that a header of a
# package this build lacks does not stop it).
function(judge_compiled file)
  set(compile ${FV_COMPILER} ${FV_COMPILE_FLAGS} -I${TOP})
  foreach(dir ${FV_SYSTEM_INCLUDES})
    list(APPEND compile -isystem ${dir})
  endforeach()
  list(APPEND compile -x c++ -w)
  execute_process(COMMAND ${compile} -M -MG -H ${TOP}/${file}
    RESULT_VARIABLE status OUTPUT_VARIABLE deps ERROR_VARIABLE tree)
  if(NOT status EQUAL 0)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${tree}")
    fault(${file} "the compiler cannot read it: ${first_error}")
    return()
  endif()
  # Each line of the tree is a header opened, after one dot for each level
  # of includes: its includer is the last header one level up.
  split_lines("${tree}" lines)
  set(chain ${TOP}/${file})
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^(\\.+) (.+)$")
      continue()
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" depth)
    set(header "${CMAKE_MATCH_2}")
    list(SUBLIST chain 0 ${depth} chain)
    list(GET chain -1 includer)
    judge_read("${includer}" "${header}")
    list(APPEND chain "${header}")
  endforeach()
  string(REPLACE "\\\n" " " deps "${deps}")
  separate_arguments(deps UNIX_COMMAND "${deps}")
  set(found "")
  set(missing "")
  foreach(dep ${deps})
    if(dep MATCHES ":$")
      continue()
    elseif(IS_ABSOLUTE "${dep}")
      list(APPEND found "${dep}")
    else()
      is_project_path("${dep}" project)
      if(project)
        list(APPEND missing "${dep}")
      endif()
    endif()
  endforeach()
  if(missing)
    judge_missing(${file} "${missing}" "${compile}")
  endif()
  if(DEFINED DEPFILE)
    list(JOIN found " \\\n  " lines)
    file(WRITE ${DEPFILE} "${STAMP}: ${lines}\n")
  endif()
endfunction()

foreach(file ${FILES})
  fault_count(before)
  judge_text(${file})
  fault_count(after)
  if(after EQUAL before)
    judge_compiled(${file})
  endif()
endforeach()

fault_count(faults)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layers")
endif()
file(TOUCH ${STAMP})
