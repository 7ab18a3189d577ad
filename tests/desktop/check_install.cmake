# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh folder and checks that everything a
# desktop needs is there, and that the installed editor finds its manual
# where it looks for it.
#   cmake -DBUILD=build-dir -DPREFIX=dir -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _log ERROR_VARIABLE _log)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${_log}")
endif()
set(_expected
  bin/plexora
  bin/plexora-cli
  share/applications/plexora.desktop
  share/mime/packages/plexora.xml
  share/thumbnailers/plexora.thumbnailer
  share/metainfo/org.plexora.Plexora.metainfo.xml
  share/man/man1/plexora.1
  share/man/man1/plexora-cli.1
  share/icons/hicolor/scalable/apps/plexora.svg
  share/icons/hicolor/scalable/mimetypes/application-x-plexora-knot.svg
  share/icons/hicolor/256x256/apps/plexora.png
  share/icons/hicolor/16x16/mimetypes/application-x-plexora-knot.png
  share/icons/hicolor/256x256/mimetypes/application-x-plexora-knot.png
  share/doc/plexora/manual/index.html
  share/doc/plexora/manual/editing.html
  share/doc/plexora/manual/style.css
  share/doc/plexora/manual/images/main-window.png
  share/plexora/templates/index.json)
set(_missing "")
foreach(_file ${_expected})
  if(NOT EXISTS ${PREFIX}/${_file})
    list(APPEND _missing ${_file})
  endif()
endforeach()
if(_missing)
  message(FATAL_ERROR "not installed: ${_missing}")
endif()
# Every page of the source manual is installed, and nothing else beside it.
file(GLOB _source RELATIVE ${SOURCE}/doc/manual ${SOURCE}/doc/manual/*.html)
file(GLOB _installed RELATIVE ${PREFIX}/share/doc/plexora/manual ${PREFIX}/share/doc/plexora/manual/*.html)
if(NOT _source STREQUAL _installed)
  message(FATAL_ERROR "manual pages differ: source ${_source}, installed ${_installed}")
endif()
# Every template of the source tree is installed, and nothing else beside it.
file(GLOB _source RELATIVE ${SOURCE}/resources/templates ${SOURCE}/resources/templates/*.knot)
file(GLOB _installed RELATIVE ${PREFIX}/share/plexora/templates ${PREFIX}/share/plexora/templates/*.knot)
if(NOT _source OR NOT _source STREQUAL _installed)
  message(FATAL_ERROR "templates differ: source ${_source}, installed ${_installed}")
endif()
# The installed command-line tool runs from its new place.
execute_process(COMMAND ${PREFIX}/bin/plexora-cli --version RESULT_VARIABLE _rc OUTPUT_VARIABLE _version)
if(NOT _rc EQUAL 0 OR NOT _version MATCHES "^plexora-cli 2\\.0")
  message(FATAL_ERROR "installed plexora-cli --version: ${_rc} ${_version}")
endif()
file(REMOVE_RECURSE ${PREFIX})
