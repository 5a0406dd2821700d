# Included by CTest, before it runs the tests of one test program: lists the
# program's GoogleTest suites and adds one test per suite, named as the
# suite, which runs all its cases in one process. (A process per case
# started the sanitized program some 2,500 times; its start alone then took
# a fifth of the test time.) The list is made again only when the program
# is newer than it; beside each suite it keeps the number of its cases,
# which the test command adds up.
#   PLN_SUITES_EXE, PLN_SUITES_LIST, PLN_SUITES_DATA (the data folder or
#   empty) are set by the file that includes this one.
if(NOT EXISTS "${PLN_SUITES_EXE}")
  add_test("${PLN_SUITES_NAME}_NOT_BUILT" "${PLN_SUITES_NAME}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${PLN_SUITES_LIST}" OR "${PLN_SUITES_EXE}" IS_NEWER_THAN "${PLN_SUITES_LIST}")
  execute_process(COMMAND "${PLN_SUITES_EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE listed RESULT_VARIABLE listed_rc TIMEOUT 60)
  if(NOT listed_rc EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${PLN_SUITES_EXE} (${listed_rc}):\n${listed}")
  endif()
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" listed "${listed}")
  set(suite "")
  set(cases 0)
  set(suites "")
  foreach(line IN LISTS listed)
    # "Suite." or "Prefix/Suite.  # TypeParam = …", then "  Case" or
    # "  Case/Param  # GetParam() = …" under it.
    string(REGEX REPLACE "  +#.*" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      if(NOT suite STREQUAL "" AND cases GREATER 0)
        list(APPEND suites "${suite} ${cases}")
      endif()
      set(suite "${CMAKE_MATCH_1}")
      set(cases 0)
    elseif(line MATCHES "^  [^ ]" AND NOT line MATCHES "^  DISABLED_")
      math(EXPR cases "${cases} + 1")
    endif()
  endforeach()
  if(NOT suite STREQUAL "" AND cases GREATER 0)
    list(APPEND suites "${suite} ${cases}")
  endif()
  string(REPLACE ";" "\n" suites "${suites}")
  file(WRITE "${PLN_SUITES_LIST}" "${suites}\n")
endif()
file(STRINGS "${PLN_SUITES_LIST}" suites)
foreach(entry IN LISTS suites)
  string(REGEX REPLACE " [0-9]+$" "" suite "${entry}")
  add_test("${suite}" "${PLN_SUITES_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${PLN_SUITES_DIR}")
endforeach()
