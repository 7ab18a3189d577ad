# SPDX-License-Identifier: GPL-3.0-or-later
# Strict warnings on the project's own targets only. The geometry and the
# generator are sequences of double operations whose results are observable,
# so fused multiply-add contraction is switched off everywhere.
function(plexora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -ffp-contract=off)
endfunction()
