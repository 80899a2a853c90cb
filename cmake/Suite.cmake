# suite_program(NAME SOURCES... [LIBS lib...])
#   A program of the suite, built into bin/NAME, linked with the shared routines and the platform.
function(suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS} suite_shared platform)
endfunction()

# suite_test(NAME SOURCES... [LIBS lib...])
#   A GoogleTest program in tests/, run by CTest. End-to-end tests find the programs
#   through SUITE_BIN_DIR and their fixtures through SUITE_SOURCE_DIR.
function(suite_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} suite_testing suite_shared platform GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    SUITE_BIN_DIR="${SUITE_BIN_DIR}" SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
