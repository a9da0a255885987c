if(RV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# A folder's tests go into one program (<prefix>_tests): the program links the
# layers it tests once, and its files share one precompiled header. A build
# that needs only a few tests (the ThreadSanitizer stage) asks for one program
# per test file (<prefix>_<file>) and builds only those. CTest lists and runs
# every test by name, each in a process of its own, either way.
option(RV_TEST_PROGRAM_PER_FOLDER "One test program per test folder, not one per test file" ON)

# The target that holds the tests of the given source file.
function(rv_test_target prefix source out)
  if(RV_TEST_PROGRAM_PER_FOLDER)
    set(${out} ${prefix}_tests PARENT_SCOPE)
  else()
    get_filename_component(name ${source} NAME_WE)
    set(${out} ${prefix}_${name} PARENT_SCOPE)
  endif()
endfunction()

# The headers nearly every test file includes, parsed once per test program:
# GoogleTest and, where the program links a layer on JUCE, JUCE. The files of a
# program are also compiled a batch of 16 at a time, like a layer's own (see
# rv_unity_build): the templates GoogleTest, JUCE and our headers instantiate
# are then compiled once per batch, not once per file (two batches of 8 cost a
# third more than one of 16), so a test file's private names (fixtures,
# helpers) must be unique in its folder. A program of one batch (or one file)
# gains nothing from a precompiled header: it parses the headers once anyway.
set(RV_TEST_BATCH 16)
function(rv_test_headers target)
  if(NOT RV_TEST_PROGRAM_PER_FOLDER)
    return()
  endif()
  rv_unity_build(${target} ${RV_TEST_BATCH})
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS_EQUAL RV_TEST_BATCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  rv_links_juce_layer(${target} juce)
  if(juce)
    rv_juce_headers(${target})
  endif()
endfunction()

# Test code is compiled with light optimisation whatever the build type: it
# only drives the library, which keeps the build's own optimisation, and a
# test program compiles in a fraction of the time it takes at -O2 or -O3.
# Doubles are computed exactly as written at any level (-ffp-contract=off).
# The sanitizer build compiles them unoptimised, which is faster still with
# the instrumentation.
function(rv_test_optimisation target)
  if(NOT RV_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  endif()
endfunction()

# The test targets of a folder's files: the executables made, each with its
# sources, and nothing else done with them yet.
function(rv_make_test_targets prefix sources out)
  set(targets)
  foreach(source IN LISTS sources)
    rv_test_target(${prefix} ${source} target)
    if(NOT TARGET ${target})
      add_executable(${target})
      list(APPEND targets ${target})
      # An instrumented program built position-independent spends seconds at
      # every start applying its millions of relocations, and CTest starts one
      # process per test.
      if(RV_SANITIZE)
        target_link_options(${target} PRIVATE -no-pie)
      endif()
    endif()
    target_sources(${target} PRIVATE ${source})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The tests of a folder's .cpp files, registered test by test with CTest; they
# link only the libraries given. With HOME, each test runs with an empty home,
# config and runtime folder of its own (support/IsolatedHome.cpp, a fresh one
# for every test: support/PerTestHome.cpp), so that no test reads or writes the
# user's files or another test's. The files named after EXCLUDE are left to
# programs of their own.
function(rv_add_test_folder prefix folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "HOME" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(name IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${folder}/${name})
  endforeach()
  rv_make_test_targets(${prefix} "${sources}" targets)
  foreach(target IN LISTS targets)
    if(arg_HOME)
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/IsolatedHome.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/PerTestHome.cpp)
    endif()
    target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    rv_configure_target(${target})
    rv_test_optimisation(${target})
    rv_test_headers(${target})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}.")
  endforeach()
endfunction()

# The interface tests of a folder: like rv_add_test_folder, but with the
# interface test main and helpers (target rv_ui_test_support), the given
# environment for every test and the given label.
function(rv_add_ui_tests prefix folder environment label)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  rv_make_test_targets(${prefix} "${sources}" targets)
  foreach(target IN LISTS targets)
    target_link_libraries(${target} PRIVATE rv_ui_test_support)
    rv_configure_target(${target})
    rv_test_optimisation(${target})
    rv_test_headers(${target})
    set(properties LABELS ${label})
    # Tests on the shared virtual display run one at a time: the window of
    # one would take the keyboard focus, or close the menu, of another. Their
    # chain is the longest wait of the test run: CTest starts it first (a
    # COST above every other test's), on a build's first run too, when it
    # has measured no test yet.
    if(label STREQUAL "gui-x")
      list(APPEND properties RESOURCE_LOCK display COST 200)
    endif()
    if(environment)
      list(APPEND properties ENVIRONMENT ${environment})
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}." PROPERTIES ${properties})
  endforeach()
endfunction()
