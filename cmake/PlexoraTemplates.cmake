# SPDX-License-Identifier: GPL-3.0-or-later
# The knot templates (resources/templates): copied beside the build tree's
# programs, as share/plexora/templates next to bin/, so File > New from
# Template finds them in a build that is not installed exactly as in an
# installed tree.
file(GLOB PLEXORA_TEMPLATE_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/resources/templates
  ${CMAKE_SOURCE_DIR}/resources/templates/*.knot
  ${CMAKE_SOURCE_DIR}/resources/templates/index.json)
set(PLEXORA_TEMPLATES_BUILD_DIR ${CMAKE_BINARY_DIR}/share/plexora/templates)
set(_plexora_template_outputs)
foreach(_file ${PLEXORA_TEMPLATE_FILES})
  add_custom_command(OUTPUT ${PLEXORA_TEMPLATES_BUILD_DIR}/${_file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      ${CMAKE_SOURCE_DIR}/resources/templates/${_file} ${PLEXORA_TEMPLATES_BUILD_DIR}/${_file}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/templates/${_file}
    COMMENT "Copying template ${_file}" VERBATIM)
  list(APPEND _plexora_template_outputs ${PLEXORA_TEMPLATES_BUILD_DIR}/${_file})
endforeach()
add_custom_target(plexora_templates ALL DEPENDS ${_plexora_template_outputs})
unset(_file)
unset(_plexora_template_outputs)
