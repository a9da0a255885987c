# Build options shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# LLVM's linker where the compiler can use it (scripts/deps.sh installs it):
# it links the programs several times faster than the GNU linker, with the
# same result, and the test command links some fifty large programs.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld RV_HAVE_LLD)
if(RV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(RV_BUILD_TESTS "Build the unit tests" ON)
option(RV_BUILD_BENCH "Build the benchmarks" ON)
# The sanitizer build covers the standard-library-only layers (model,
# generator) and, with RV_BUILD_PLUGIN, the layers on JUCE up to the plug-in
# library with their tests (not the VST3 module, the standalone program, their
# hosting tests or the benchmarks).
option(RV_SANITIZE "Build with AddressSanitizer and UBSan" OFF)

# The sources of a layer on JUCE are compiled a batch at a time (one
# translation unit of up to 12 files): each file's share of the headers and of
# the templates they instantiate is then parsed and optimised once per batch,
# not once per file. A name private to one file must therefore not be reused
# in another of its layer. An optional second argument gives another batch
# size.
function(rv_unity_build target)
  set(size 12)
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()
