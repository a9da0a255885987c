# Build options shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

option(RV_BUILD_TESTS "Build the unit tests" ON)
option(RV_BUILD_BENCH "Build the benchmarks" ON)
# The sanitizer build covers the standard-library-only subsystems (model,
# generator) and, with RV_BUILD_PLUGIN, the plug-in library with its session
# and interface tests (not the VST3 module, the standalone program, their
# hosting tests or the benchmarks).
option(RV_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
