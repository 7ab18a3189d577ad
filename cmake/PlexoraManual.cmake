# SPDX-License-Identifier: GPL-3.0-or-later
# The user manual (doc/manual): copied beside the build tree's programs, as
# share/doc/plexora/manual next to bin/, so Help finds it in a build that is
# not installed exactly as in an installed tree.
file(GLOB_RECURSE PLEXORA_MANUAL_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/doc/manual
  ${CMAKE_SOURCE_DIR}/doc/manual/*.html
  ${CMAKE_SOURCE_DIR}/doc/manual/*.css
  ${CMAKE_SOURCE_DIR}/doc/manual/*.png)
set(PLEXORA_MANUAL_BUILD_DIR ${CMAKE_BINARY_DIR}/share/doc/plexora/manual)
set(_plexora_manual_outputs)
foreach(_file ${PLEXORA_MANUAL_FILES})
  add_custom_command(OUTPUT ${PLEXORA_MANUAL_BUILD_DIR}/${_file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      ${CMAKE_SOURCE_DIR}/doc/manual/${_file} ${PLEXORA_MANUAL_BUILD_DIR}/${_file}
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/manual/${_file}
    COMMENT "Copying manual page ${_file}" VERBATIM)
  list(APPEND _plexora_manual_outputs ${PLEXORA_MANUAL_BUILD_DIR}/${_file})
endforeach()
add_custom_target(plexora_manual ALL DEPENDS ${_plexora_manual_outputs})
unset(_file)
unset(_plexora_manual_outputs)
