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
