# Every target: warnings on, and IEEE double arithmetic exactly as written.
# -ffp-contract=off forbids fused multiply-add, which would change rendered songs
# between machines; fast-math is never used.
function(rv_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
  if(RV_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
