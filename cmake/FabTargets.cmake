# Helpers for the one-library-per-folder layout.
#
# fab_library(<name> SOURCES <files...> [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
#   A static library whose include root is the source tree, so headers are
#   included by their path from the root ("platform/base/String.h").
#
# fab_tests(<name> SOURCES <files...> DEPS <targets...> [SHARDS <n>])
#   One GoogleTest executable, registered with CTest as <n> shards (default
#   FAB_TEST_SHARDS). Each shard is one process running a slice of the tests
#   through GoogleTest's own sharding, so a run does not pay a process start
#   (and a sanitizer start-up) for every single test; a failing shard prints
#   the names of its failing tests.

set(FAB_TEST_SHARDS 4 CACHE STRING "CTest shards per test executable")

function(fab_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

function(fab_tests name)
  if(NOT FAB_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${FAB_TEST_SHARDS})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i}
             COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(${name}/${i} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i};FAB_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}"
      TIMEOUT 1500)
  endforeach()
endfunction()
