# fv_include_root(TARGET [FOLDERS folder...])
# Headers are included by their path from the top of the repository
# ("platform/core/text.h"), but no target gets the top of the repository as
# an include folder. Each library gets an include root of its own in the
# build tree instead, which holds links to the headers of its own folders
# (the current source folder when none are named; subfolders are left out,
# they belong to other libraries) under their repository paths, and nothing
# else. The root is a PUBLIC include folder, so a library sees its own
# headers and those of the libraries it links, and an include that reaches
# up to a folder it does not build on fails to compile.
#
# The root is laid anew at every configure; a header added to a folder
# makes the next build configure again.
function(fv_include_root target)
  cmake_parse_arguments(R "" "" "FOLDERS" ${ARGN})
  if(NOT R_FOLDERS)
    set(R_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${R_FOLDERS})
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
    file(MAKE_DIRECTORY ${root}/${rel})
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${rel}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
