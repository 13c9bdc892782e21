# CTest entries for a GoogleTest program: one entry per test suite, which runs the suite's
# cases in one process (--gtest_filter=Suite.*). A process per case would start Qt (and a
# suite's shared fixture, e.g. the local test server) once per case; a suite per process
# keeps that to once per suite while ctest still spreads the suites over the cores.
# The list is read from the program (--gtest_list_tests) when ctest runs and the program
# is newer than the list, like gtest_discover_tests' PRE_TEST mode.
#
# VANTPLEX_TEST_PER_CASE=ON gives one entry per case instead (gtest_discover_tests).
#
#   vantplex_add_gtest_suites(<target> [ENVIRONMENT <var=value>...])

set(_VANTPLEX_LIST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VantplexListSuites.cmake")

function(vantplex_add_gtest_suites target)
  cmake_parse_arguments(arg "" "" "ENVIRONMENT" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(VANTPLEX_SUITES_PROGRAM \"$<TARGET_FILE:${target}>\")\n"
    "    set(VANTPLEX_SUITES_OUTPUT \"${tests_file}\")\n"
    "    set(VANTPLEX_SUITES_ENVIRONMENT \"${arg_ENVIRONMENT}\")\n"
    "    include(\"${_VANTPLEX_LIST_SUITES_SCRIPT}\")\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
