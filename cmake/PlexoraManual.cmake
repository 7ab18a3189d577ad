# SPDX-License-Identifier: GPL-3.0-or-later
# The user manual (doc/manual): copied beside the build tree's programs, as
# share/doc/plexora/manual next to bin/, so Help finds it in a build that is
# not installed exactly as in an installed tree.
include(${CMAKE_CURRENT_LIST_DIR}/PlexoraCopyToBuild.cmake)
file(GLOB_RECURSE PLEXORA_MANUAL_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/doc/manual
  ${CMAKE_SOURCE_DIR}/doc/manual/*.html
  ${CMAKE_SOURCE_DIR}/doc/manual/*.css
  ${CMAKE_SOURCE_DIR}/doc/manual/*.png)
plexora_copy_to_build(plexora_manual ${CMAKE_SOURCE_DIR}/doc/manual ${CMAKE_BINARY_DIR}/share/doc/plexora/manual
  "manual page" ${PLEXORA_MANUAL_FILES})
