# The version is written once, in the top-level project(): the plug-in takes it
# from there (juce_add_plugin's VERSION), and code from TembrioVersion.h, a
# header made here that defines TEMBRIO_VERSION ("1.2.3").
set(RV_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
file(CONFIGURE OUTPUT ${RV_VERSION_DIR}/TembrioVersion.h
  CONTENT "// Generated from the project's version in CMakeLists.txt: do not edit.\n#pragma once\n\n#define TEMBRIO_VERSION \"@PROJECT_VERSION@\"\n"
  @ONLY)

# Gives the target the version header.
function(rv_version_header target)
  target_include_directories(${target} PRIVATE ${RV_VERSION_DIR})
endfunction()
