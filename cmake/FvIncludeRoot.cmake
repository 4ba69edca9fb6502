# fv_include_root(TARGET [FOLDERS folder...] [INTERNAL header...])
# Headers are included by their path from the top of the repository
# ("platform/core/text.h"), but no library gets the top of the repository as
# an include folder. Each library gets two include roots of its own in the
# build tree instead, which hold links to the headers of its own folders
# (the current source folder when none are named; subfolders are left out,
# they belong to other libraries) under their repository paths, and nothing
# else:
#   public/    every header but the INTERNAL ones, a PUBLIC include folder:
#              what the libraries and programs that link it may use;
#   internal/  the INTERNAL headers (paths from the current source folder),
#              a PRIVATE include folder: only the library's own sources
#              see them.
# So a library sees its own headers and the public headers of the libraries
# it links, and an include that reaches up to a folder it does not build on,
# or into another library's internal headers, fails to compile. Tests,
# benchmarks and fuzzers include from the top of the repository and may
# reach a library's internal headers.
#
# The roots are laid anew at every configure; a header added to a folder
# makes the next build configure again. The folders and internal headers
# are recorded for the include check (cmake/FvIncludeCheck.cmake), which
# applies the same rule to headers that no source of their own library
# includes.
function(fv_include_root target)
  cmake_parse_arguments(R "" "" "FOLDERS;INTERNAL" ${ARGN})
  if(NOT R_FOLDERS)
    set(R_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(internal "")
  foreach(header ${R_INTERNAL})
    get_filename_component(header ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "fv_include_root(${target}): no internal header ${header}")
    endif()
    list(APPEND internal ${header})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${root})
  set(folders "")
  set(internal_names "")
  foreach(folder ${R_FOLDERS})
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
    list(APPEND folders ${rel})
    file(MAKE_DIRECTORY ${root}/public/${rel} ${root}/internal/${rel})
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      if(header IN_LIST internal)
        file(CREATE_LINK ${header} ${root}/internal/${rel}/${name} SYMBOLIC)
        list(APPEND internal_names ${rel}/${name})
      else()
        file(CREATE_LINK ${header} ${root}/public/${rel}/${name} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  list(LENGTH internal wanted)
  list(LENGTH internal_names placed)
  if(NOT wanted EQUAL placed)
    message(FATAL_ERROR "fv_include_root(${target}): an internal header lies outside its folders")
  endif()
  target_include_directories(${target} PUBLIC ${root}/public PRIVATE ${root}/internal)
  set_property(GLOBAL APPEND PROPERTY FV_INCLUDE_ROOT_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY FV_FOLDERS ${folders})
  set_property(TARGET ${target} PROPERTY FV_INTERNAL_HEADERS ${internal_names})
endfunction()
