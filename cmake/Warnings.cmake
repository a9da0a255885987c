# Our code, product and tests, builds without a warning: any warning fails the
# build. JUCE's own code is not held to our warnings, as its headers are not
# (rv_juce_options): a target of JUCE's code only (JUCE_CODE: the JUCE
# library, the plug-in's wrappers) and JUCE's units in a target of ours
# (rv_juce_units) are compiled without warnings, so that the build prints only
# ours. A newer compiler may warn where this one does not: RV_WERROR=OFF then
# shows every warning without stopping.
option(RV_WERROR "Fail the build on a warning in Tembrio's own code" ON)

# Every target: warnings on, and IEEE double arithmetic exactly as written.
# -ffp-contract=off forbids fused multiply-add, which would change rendered songs
# between machines; fast-math is never used.
#
# rv_configure_target(<target> [JUCE_CODE])
function(rv_configure_target target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "JUCE_CODE" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
  if(arg_JUCE_CODE)
    target_compile_options(${target} PRIVATE -w)
  elseif(RV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(RV_SANITIZE)
    # GCC's "undefined" leaves out float-cast-overflow (a double too large
    # for the integer it is converted to), which the interface's geometry and
    # the generator's arithmetic could both hit.
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
  endif()
endfunction()

# The libraries under test (model, generator, the plug-in library's own code)
# are compiled at -O1 in the sanitizer build, as the sanitizers' makers advise:
# every access is still checked, and the session tests that render, save and
# read many songs run several times faster than at -O0. The tests themselves
# stay at the build's -O0, which compiles their many bodies fastest.
function(rv_sanitized_library target)
  if(RV_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
