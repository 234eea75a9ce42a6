# Helpers shared by every folder of the suite.

# Adds the CMakeLists.txt of each listed sub-folder that exists.
function(suite_add_existing)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# suite_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest program; every case becomes a CTest test that runs without
# a display and knows where the shared reference data lie.
function(suite_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE testenv ${T_LIBS} GTest::gtest GTest::gmock)
  # The folders come from a tiny source made beside the test: the header every
  # test object sees holds no path, so the compiler cache serves a clone in
  # another folder for every object but that one.
  set(paths_h "${CMAKE_CURRENT_BINARY_DIR}/suite_test_paths.h")
  set(paths_cpp "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_paths.cpp")
  file(CONFIGURE OUTPUT "${paths_h}" CONTENT
"#pragma once
const char* SuiteSharedDataDir();
const char* SuiteTestSourceDir();
const char* SuiteTestBinaryDir();
#define SHARED_DATA_DIR (SuiteSharedDataDir())
#define TEST_SOURCE_DIR (SuiteTestSourceDir())
#define TEST_BINARY_DIR (SuiteTestBinaryDir())
")
  file(CONFIGURE OUTPUT "${paths_cpp}" CONTENT
"const char* SuiteSharedDataDir() { return \"${SHARED_DATA_DIR}\"; }
const char* SuiteTestSourceDir() { return \"${CMAKE_CURRENT_SOURCE_DIR}\"; }
const char* SuiteTestBinaryDir() { return \"${CMAKE_BINARY_DIR}\"; }
")
  target_sources(${T_NAME} PRIVATE "${paths_cpp}")
  target_compile_options(${T_NAME} PRIVATE -include "${paths_h}")
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# suite_no_undefined(target): a shared library must resolve every symbol it
# uses when it is linked. Left out of sanitizer and fuzzing builds, whose
# runtimes clang links into the programs only.
function(suite_no_undefined target)
  if(NOT SUITE_SANITIZE AND NOT SUITE_BUILD_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
