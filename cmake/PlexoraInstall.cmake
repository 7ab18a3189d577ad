# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules: the programs, the desktop entry, the .knot MIME type and the
# hicolor icons, laid out as freedesktop menus and file managers expect them.
include(GNUInstallDirs)

if(NOT PLEXORA_CORE_ONLY)
  install(TARGETS plexora plexora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(_plexora_res ${CMAKE_CURRENT_SOURCE_DIR}/resources)

install(FILES ${_plexora_res}/desktop/plexora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# shared-mime-info packages are conventionally named <application>.xml.
install(FILES ${_plexora_res}/desktop/plexora-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME plexora.xml)

set(_plexora_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${_plexora_res}/icons/plexora.svg
  DESTINATION ${_plexora_icons}/scalable/apps)
install(FILES ${_plexora_res}/icons/application-x-plexora-knot.svg
  DESTINATION ${_plexora_icons}/scalable/mimetypes)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${_plexora_res}/icons/hicolor/${_size}x${_size}/apps/plexora.png
    DESTINATION ${_plexora_icons}/${_size}x${_size}/apps)
endforeach()
# File managers that show no SVG icons read the .knot type's bitmaps.
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_plexora_res}/icons/hicolor/${_size}x${_size}/mimetypes/application-x-plexora-knot.png
    DESTINATION ${_plexora_icons}/${_size}x${_size}/mimetypes)
endforeach()

unset(_size)
unset(_plexora_icons)
unset(_plexora_res)

# Thumbnails of .knot files in freedesktop file managers, drawn by plexora-cli.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/plexora.thumbnailer
  DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
# The software-centre entry.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/org.plexora.Plexora.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/doc/man/plexora.1 ${CMAKE_CURRENT_SOURCE_DIR}/doc/man/plexora-cli.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The knot templates, where File > New from Template looks for them:
# share/plexora/templates beside bin/.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources/templates/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/plexora/templates
  FILES_MATCHING PATTERN "*.knot" PATTERN "index.json")
# The user manual, where Help looks for it: share/doc/plexora/manual beside bin/.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/doc/manual/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plexora/manual
  FILES_MATCHING PATTERN "*.html" PATTERN "*.css" PATTERN "*.png")
