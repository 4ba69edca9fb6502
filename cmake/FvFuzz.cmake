# fv_add_fuzzer(NAME LIBRARY): the libFuzzer target NAME from NAME.cpp,
# linked with LIBRARY; left out when that library is not built.
function(fv_add_fuzzer name lib)
  if(TARGET ${lib})
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${lib})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
