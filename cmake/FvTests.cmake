# The tests' helpers. GUI tests run offscreen.
set(FV_TEST_ENV "QT_QPA_PLATFORM=offscreen")

# fv_add_test(NAME SOURCES... LIBS libs...): a GoogleTest program whose
# tests CTest runs one by one.
function(fv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${FV_TEST_ENV}")
endfunction()
