# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every #include "folder/..." in the project's source folders against
# the layers: each folder may include itself and the folders below it, never
# one above; and inside app/, a window never includes its owner's header.
# Run as: cmake -DROOT=<tree> -P CheckLayers.cmake
# Fails, naming each wrong-way include, when one is found.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake: pass -DROOT=<source tree>")
endif()

# Folders each folder may include besides itself.
set(allowed_bands "")
set(allowed_geometry bands)
set(allowed_model geometry bands)
set(allowed_outline model geometry bands)
set(allowed_render outline model geometry bands)
set(allowed_export render outline model geometry bands)
set(allowed_services render export outline model geometry bands resources)
set(allowed_dialogs services render export outline model geometry bands resources)
set(allowed_view dialogs services render export outline model geometry bands resources)
set(allowed_app view dialogs services render export outline model geometry bands resources)
set(allowed_cli render export outline model geometry bands)
set(folders bands geometry model outline render export services dialogs view app cli)
# Folders of sources that are no layer: they may include any layer.
set(outside tests bench fuzz resources doc)

set(bad 0)
set(checked 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder)
        continue()
      endif()
      list(FIND allowed_${folder} ${target} at)
      if(at EQUAL -1)
        file(RELATIVE_PATH rel ${ROOT} ${source})
        string(STRIP "${line}" line)
        message(NOTICE "${rel}: ${line}: ${folder}/ may not include ${target}/")
        math(EXPR bad "${bad} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside app/ the windows sit below the objects that own them and call back
# through an owner interface: a knot window never includes the document
# template's header, the main window never the application's. Each rule is
# "files starting with this path:the header they may not include".
set(ties "app/childframe:app/doctemplate.h" "app/mainframe:app/plexoraapp.h")
foreach(tie ${ties})
  string(REPLACE ":" ";" tie "${tie}")
  list(GET tie 0 lower)
  list(GET tie 1 upper)
  file(GLOB sources ${ROOT}/${lower}*.h ${ROOT}/${lower}*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${upper}\"")
    if(lines)
      file(RELATIVE_PATH rel ${ROOT} ${source})
      message(NOTICE "${rel}: #include \"${upper}\": it is below ${upper} and calls back through an interface")
      math(EXPR bad "${bad} + 1")
    endif()
  endforeach()
endforeach()

# A folder of sources that is neither a layer nor outside them would go
# unchecked: every such folder is named.
set(unplaced 0)
file(GLOB children LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
foreach(child ${children})
  list(FIND folders ${child} layer)
  list(FIND outside ${child} other)
  if(NOT IS_DIRECTORY ${ROOT}/${child} OR child MATCHES "^(build|\\.)" OR layer GREATER -1 OR other GREATER -1)
    continue()
  endif()
  file(GLOB_RECURSE sources ${ROOT}/${child}/*.h ${ROOT}/${child}/*.cpp)
  if(sources)
    message(NOTICE "${child}/: sources in a folder that is no layer: give it a row in CheckLayers.cmake and HACKING.md")
    math(EXPR unplaced "${unplaced} + 1")
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
if(bad GREATER 0 OR unplaced GREATER 0)
  message(FATAL_ERROR "${bad} wrong-way includes, ${unplaced} unplaced folders")
endif()
message(STATUS "${checked} files, includes follow the layers")
