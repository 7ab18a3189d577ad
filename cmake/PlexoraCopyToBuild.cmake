# SPDX-License-Identifier: GPL-3.0-or-later
# plexora_copy_to_build(<target> <from> <to> <what> <file>...): a target,
# built with ALL, that copies each file (a path below <from>) to the same
# path below <to> in the build tree, again whenever the file changes; the
# build names each copy "Copying <what> <file>".
include_guard(GLOBAL)
function(plexora_copy_to_build target from to what)
  set(outputs)
  foreach(file ${ARGN})
    add_custom_command(OUTPUT ${to}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from}/${file} ${to}/${file}
      DEPENDS ${from}/${file}
      COMMENT "Copying ${what} ${file}" VERBATIM)
    list(APPEND outputs ${to}/${file})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
