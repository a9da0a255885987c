if(RV_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# One test executable per .cpp file of a folder (named <prefix>_<file>), each
# registered test by test with CTest; they link only the libraries given.
function(rv_add_test_folder prefix folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    rv_configure_target(${target})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}.")
  endforeach()
endfunction()

# The interface tests of a folder: like rv_add_test_folder, but with the
# interface test main and helpers (target rv_ui_test_support), the given
# environment for every test and the given label.
function(rv_add_ui_tests prefix folder environment label)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE rv_ui_test_support)
    rv_configure_target(${target})
    set(properties LABELS ${label})
    # Tests on the shared virtual display run one at a time: the window of
    # one would take the keyboard focus, or close the menu, of another.
    if(label STREQUAL "gui-x")
      list(APPEND properties RESOURCE_LOCK display)
    endif()
    if(environment)
      list(APPEND properties ENVIRONMENT ${environment})
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}." PROPERTIES ${properties})
  endforeach()
endfunction()
