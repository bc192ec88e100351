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
#   the names of its failing tests. Each shard has its own user folder
#   (FABRIKON_USER_DIR under the build tree), so shards running at once do
#   not share the clipboard file, settings or recent lists. Each links
#   fab_test_paths, which tells where the checkout and the build tree are.
#
# fab_unity_folder()
#   The calling folder's targets are unity builds (below).
#
# fab_fuzzer(<name> SOURCES <files...> DEPS <targets...>
#            [TESTS <test target> CORPUS <macro> <folder>])
#   A libFuzzer target, built only with FAB_FUZZ (the fuzz preset). Its
#   sources sit in fuzz/ beside the code it feeds and define the entry point
#   only when FAB_FUZZ_ENTRY is set. With TESTS they are built into that
#   test executable too, and <macro> names the saved inputs' folder there
#   (tests/corpus-* beside the tests, as a path from the checkout), so a
#   replay test runs the target's body over them and a regression fails
#   without the fuzzer.

set(FAB_TEST_SHARDS 4 CACHE STRING "CTest shards per test executable")
option(FAB_TEST_SOURCES_O0 "Compile the test executables' own sources without optimisation" OFF)

# fab_unity_folder()
#   The targets of the calling folder and of its subfolders, test
#   executables included, compile their sources in batches (CMake's unity
#   build): one compiler run per batch of FAB_UNITY_BATCH_SIZE files parses
#   each header, and compiles each inline function and template the files
#   share, once instead of once per file, which makes the sanitizer build of
#   such a folder two to three times cheaper (a test file alone spends some
#   three quarters of its compile time reading the headers it includes).
#   Batches of 16 files took a quarter less time than batches of 8 for the
#   test executables and an eighth less for the libraries; 32 gained nothing
#   over 16. The files of a batch share one translation unit, so the
#   file-local names (anonymous namespaces, statics) of a target's files
#   differ from each other, or the file is named in fab_compile_alone(). The
#   top folder calls it for the whole tree. FAB_UNITY_BUILD=OFF compiles file by file, which
#   is quicker while one file is edited and rebuilt over and over.
option(FAB_UNITY_BUILD "Compile the folders that call fab_unity_folder() in batches of files" ON)
set(FAB_UNITY_BATCH_SIZE 16 CACHE STRING "Files per compiler run in a unity build")
macro(fab_unity_folder)
  set(CMAKE_UNITY_BUILD ${FAB_UNITY_BUILD})
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${FAB_UNITY_BATCH_SIZE})
  if(FAB_UNITY_BUILD)
    # GCC takes a source file included into a batch for a header and warns
    # about its classes that use its own anonymous namespace.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endmacro()

# fab_compile_alone(<target> <files...>)
#   Files of the target (paths from its folder) that compile on their own,
#   outside its batches: each names a file-local class, constant or helper
#   as another file of the target does. Called from the top folder once
#   every folder has made its targets; a target not built is passed over.
function(fab_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(file IN LISTS ARGN)
    set_source_files_properties("${dir}/${file}" TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Test executables that add print queues to the one private CUPS scheduler of
# the run or read its default printer: their shards never run at the same
# time, so no test sees another's queue as "the default" (the designer's
# print preview takes the default printer, which a print test's queue can be
# for a moment and be gone the next).
set(FAB_PRINT_SCHEDULER_TESTS
  fab_win_print_tests fab_win_dlg_tests fab_win_docview_tests fab_report_print_tests
  fab_designer_tests)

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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} fab_test_paths
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  if(FAB_TEST_SOURCES_O0)
    # The test bodies themselves gain nothing from the optimiser, which costs
    # more than half of their compile time under the sanitizers; the code
    # under test keeps its libraries' optimisation.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i}
             COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(${name}/${i} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i};FAB_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR};FABRIKON_USER_DIR=${CMAKE_BINARY_DIR}/test-users/${name}-${i}"
      TIMEOUT 1500)
    if(name IN_LIST FAB_PRINT_SCHEDULER_TESTS)
      set_tests_properties(${name}/${i} PROPERTIES RESOURCE_LOCK print-scheduler)
    endif()
  endforeach()
endfunction()

function(fab_fuzzer name)
  cmake_parse_arguments(ARG "" "TESTS" "SOURCES;DEPS;CORPUS" ${ARGN})
  if(ARG_TESTS AND TARGET ${ARG_TESTS})
    list(GET ARG_CORPUS 0 macro)
    list(GET ARG_CORPUS 1 folder)
    target_sources(${ARG_TESTS} PRIVATE ${ARG_SOURCES})
    # Relative to the checkout, so the test objects do not depend on where
    # it sits (fuzzsupport::ReadCorpus finds the folder).
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    target_compile_definitions(${ARG_TESTS} PRIVATE ${macro}="${relative}")
  endif()
  if(NOT FAB_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE FAB_FUZZ_ENTRY)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fab_fuzzers ${name})
endfunction()
