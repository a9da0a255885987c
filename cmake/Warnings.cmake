# Every target: warnings on, and IEEE double arithmetic exactly as written.
# -ffp-contract=off forbids fused multiply-add, which would change rendered songs
# between machines; fast-math is never used.
function(rv_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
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
