# Helpers that keep every folder's CMakeLists.txt to a plain list of sources.

# pln_add_library(name SOURCES a.cpp b.cpp DEPS lower_layer ...)
function(pln_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC pln_warnings ${ARG_DEPS})
endfunction()

# pln_add_test(name SOURCES ... DEPS ... [DATA dir])
# DATA becomes the compile definition TEST_DATA_DIR, so golden files never
# depend on the working directory. Compiled without optimisation where the
# folder sets PLN_TEST_UNOPTIMISED (tests/CMakeLists.txt).
function(pln_add_test name)
  cmake_parse_arguments(ARG "" "DATA" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE pln_warnings ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(PLN_TEST_UNOPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(ARG_DATA)
    target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${ARG_DATA}")
  endif()
  pln_add_suites(${name})
endfunction()

# One CTest test per GoogleTest suite of the program, found when CTest runs
# (cmake/PlnSuites.cmake).
function(pln_add_suites name)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PLN_SUITES_NAME \"${name}\")
set(PLN_SUITES_EXE \"$<TARGET_FILE:${name}>\")
set(PLN_SUITES_LIST \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt\")
set(PLN_SUITES_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/PlnSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# pln_add_fuzz(name SOURCE file.cpp CORPUS dir [RUNS n] DEPS ...)
# RUNS: how many new inputs the test command tries after replaying the corpus
# (default 2000); a slow target takes fewer so that each stays a few seconds.
function(pln_add_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS;RUNS" "DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 2000)
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE pln_warnings ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  file(RELATIVE_PATH corpus ${CMAKE_SOURCE_DIR} ${ARG_CORPUS})
  set_property(GLOBAL APPEND PROPERTY PLN_FUZZ_LIST
               "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${name}>,${CMAKE_BINARY_DIR}> ${corpus} ${ARG_RUNS}")
endfunction()

# The test command reads this list (program, corpus, new runs) to run every
# fuzz target. The paths are the program's in the build folder and the
# corpus's in the checkout, so that a space in the checkout's path never
# splits them.
function(pln_write_fuzz_list)
  get_property(list GLOBAL PROPERTY PLN_FUZZ_LIST)
  string(REPLACE ";" "\n" text "${list}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}\n")
endfunction()

# Lets a test or harness leave results of [[nodiscard]] calls unread. The
# flag comes through a target linked after pln_warnings, so that it follows
# the warning flags (-Wall would turn the check on again); a flag set on the
# sources instead would keep them out of unity batches.
add_library(pln_unread_results INTERFACE)
target_compile_options(pln_unread_results INTERFACE -Wno-unused-result)
function(pln_allow_unread_results target)
  target_link_libraries(${target} PRIVATE pln_unread_results)
endfunction()

# pln_unity_alone(target file ...): in a unity build, these sources of the
# target (paths from the checkout's root) are compiled on their own, as a
# name of their own (a constant, a helper in an unnamed namespace) clashes
# with one of another file's of its batch.
function(pln_unity_alone target)
  set(files)
  foreach(file ${ARGN})
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    list(APPEND files ${file})
  endforeach()
  set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
