# SPDX-License-Identifier: GPL-3.0-or-later
# The knot templates (resources/templates): copied beside the build tree's
# programs, as share/plexora/templates next to bin/, so File > New from
# Template finds them in a build that is not installed exactly as in an
# installed tree.
include(${CMAKE_CURRENT_LIST_DIR}/PlexoraCopyToBuild.cmake)
file(GLOB PLEXORA_TEMPLATE_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/resources/templates
  ${CMAKE_SOURCE_DIR}/resources/templates/*.knot
  ${CMAKE_SOURCE_DIR}/resources/templates/index.json)
plexora_copy_to_build(plexora_templates ${CMAKE_SOURCE_DIR}/resources/templates
  ${CMAKE_BINARY_DIR}/share/plexora/templates "template" ${PLEXORA_TEMPLATE_FILES})
