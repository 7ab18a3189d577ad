# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every #include "folder/..." in the project's source folders against
# the layers: each folder may include itself and the folders below it, never
# one above. Run as: cmake -DROOT=<tree> -P CheckLayers.cmake
# Fails, naming each wrong-way include, when one is found.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake: pass -DROOT=<source tree>")
endif()

# Folders each folder may include besides itself.
set(allowed_bands "")
set(allowed_model bands)
set(allowed_render model bands)
set(allowed_export render model bands)
set(allowed_ui render export model bands resources)
set(allowed_app ui render export model bands resources)
set(allowed_cli render export model bands)
set(folders bands model render export ui app cli)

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

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} wrong-way includes")
endif()
message(STATUS "${checked} files, includes follow the layers")
