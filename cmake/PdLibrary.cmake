# pd_library(<name> <SHARED|STATIC> DIRS <dir>... DEPS <target>...)
# Builds a library from every .cpp and .h in the given source folders.
function(pd_library name kind)
  cmake_parse_arguments(PD "" "" "DIRS;DEPS" ${ARGN})
  set(files)
  foreach(dir IN LISTS PD_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  if(NOT files)
    # A layer whose first sources are still to come.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    list(APPEND files ${stub})
  endif()
  add_library(${name} ${kind} ${files})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${PD_DEPS})
endfunction()

# The exit code with which a test program tells CTest that it skipped a case
# and failed none (tests/TestSupport.cpp: closeTheRun). A code, not a line of
# its output: anything that fails after the run's close (a sanitizer's report
# at exit, a destructor's exit code) changes the code and so fails the entry.
set(PD_TEST_SKIP_RETURN_CODE 77)

# pd_test(<name> DIRS <tests-subdir>... DEPS <target>... [SHARDS <n>] [THREADED [TSAN_SHARDS <n>] [TSAN_SKIP <gtest pattern>...]])
# One test program from every *_test.cpp in the folders, with the shared test main.
# SHARDS runs a long program as n ctest entries, each a slice of its tests, so
# that a parallel ctest run is not held up by one program. THREADED marks a
# program whose code runs threads of its own: the ThreadSanitizer build
# (PD_TSAN) builds (target pd_threaded_tests) and runs those alone, in
# TSAN_SHARDS slices when given; it builds the others only when asked for by name.
function(pd_test name)
  cmake_parse_arguments(PD "THREADED" "SHARDS;TSAN_SHARDS" "DIRS;DEPS;TSAN_SKIP" ${ARGN})
  set(files)
  foreach(dir IN LISTS PD_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE pd_testsupport ${PD_DEPS} GTest::gtest)
  set(env "QT_QPA_PLATFORM=offscreen;PD_SOURCE_DIR=${CMAKE_SOURCE_DIR};PD_PROGRAM_DIR=${PD_PROGRAM_DIR}")
  # Every box a test shows is kept, by the call that asked it, for the check
  # of the questions the run showed (tests/CMakeLists.txt), which runs after.
  set(fixtures)
  if(NOT PD_TSAN)
    list(APPEND env "PD_SHOWN_BOXES_DIR=${PD_SHOWN_BOXES_DIR}")
    set(fixtures FIXTURES_REQUIRED shown_boxes)
  endif()
  if(PD_TSAN)
    if(NOT PD_THREADED)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      return()
    endif()
    add_dependencies(pd_threaded_tests ${name})
    set(PD_SHARDS ${PD_TSAN_SHARDS})
    # Tests whose code runs no thread of its own but paints what Qt paints on
    # its thread pool (tests/sanitizers/tsan.supp says why they are left out).
    if(PD_TSAN_SKIP)
      list(JOIN PD_TSAN_SKIP ":" skipped)
      list(APPEND env "GTEST_FILTER=-${skipped}")
    endif()
  endif()
  # A program that skipped a case and failed none ends with its own code
  # (tests/TestSupport.h: closeTheRun); CTest counts it as skipped, not passed.
  set(skip_rule SKIP_RETURN_CODE ${PD_TEST_SKIP_RETURN_CODE})
  if(PD_SHARDS AND PD_SHARDS GREATER 1)
    math(EXPR last "${PD_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}_${i} COMMAND ${name})
      set_tests_properties(${name}_${i} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${PD_SHARDS};GTEST_SHARD_INDEX=${i}"
        TIMEOUT 1200 ${fixtures} ${skip_rule})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 1200 ${fixtures} ${skip_rule})
  endif()
endfunction()
