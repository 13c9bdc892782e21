# Run by ctest (see VantplexTestSuites.cmake): lists the suites of VANTPLEX_SUITES_PROGRAM
# and writes one add_test per suite to VANTPLEX_SUITES_OUTPUT.
# In: VANTPLEX_SUITES_PROGRAM, VANTPLEX_SUITES_OUTPUT, VANTPLEX_SUITES_ENVIRONMENT.

# The entries' environment for the listing too (ctest's own is given back afterwards).
set(saved_environment "")
foreach(assignment IN LISTS VANTPLEX_SUITES_ENVIRONMENT)
  if(assignment MATCHES "^([^=]+)=(.*)$")
    if(DEFINED ENV{${CMAKE_MATCH_1}})
      list(APPEND saved_environment "${CMAKE_MATCH_1}=$ENV{${CMAKE_MATCH_1}}")
    else()
      list(APPEND saved_environment "${CMAKE_MATCH_1}")
    endif()
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(
  COMMAND "${VANTPLEX_SUITES_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result
  TIMEOUT 120)
foreach(assignment IN LISTS saved_environment)
  if(assignment MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  else()
    unset(ENV{${assignment}})
  endif()
endforeach()
if(NOT result EQUAL 0)
  file(REMOVE "${VANTPLEX_SUITES_OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${VANTPLEX_SUITES_PROGRAM} failed (${result}):\n"
    "${listing}\n${listing_errors}")
endif()

# The listing: "Suite." (a typed suite adds "  # TypeParam = ..."), then "  Case" lines.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [A-Za-z0-9_/]+")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  if(cases_${suite} EQUAL 0)
    continue()
  endif()
  # A suite gets five minutes plus half a minute for every further case. Its number of
  # cases is its cost: without times from an earlier run, ctest starts the larger suites
  # first, so that no large one is left to run alone at the end.
  math(EXPR timeout "300 + 30 * (${cases_${suite}} - 1)")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${VANTPLEX_SUITES_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${timeout} COST ${cases_${suite}}"
    " ENVIRONMENT [==[${VANTPLEX_SUITES_ENVIRONMENT}]==])\n")
endforeach()
file(WRITE "${VANTPLEX_SUITES_OUTPUT}" "${script}")
