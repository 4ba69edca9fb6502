# fv_add_fuzzer(NAME LIBRARY...): the libFuzzer target NAME from NAME.cpp,
# linked with the libraries; left out when one of them is not built.
function(fv_add_fuzzer name)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
