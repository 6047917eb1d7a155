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

# pd_test(<name> DIRS <tests-subdir>... DEPS <target>...)
# One test program from every *_test.cpp in the folders, with the shared test main.
function(pd_test name)
  cmake_parse_arguments(PD "" "" "DIRS;DEPS" ${ARGN})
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
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PD_SOURCE_DIR=${CMAKE_SOURCE_DIR};PD_PROGRAM_DIR=${PD_PROGRAM_DIR}"
    TIMEOUT 600)
endfunction()
