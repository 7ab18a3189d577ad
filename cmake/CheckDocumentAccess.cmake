# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the folders above the model reach the document's stored knot
# state (grid, counts, frame size, start vertex, colours, thickness) only
# through its accessors and operations: no member access to a stored field
# (reads included: such a line compiles only where the field was made
# reachable again), no const_cast of what an accessor returns, no bare step
# of the history (PushUndo, PopUndo: half a change, without the end and the
# update of an operation), no use of the tests' PlexoraDocInternals. Run as: cmake -DROOT=<tree> -P CheckDocumentAccess.cmake
# Fails, naming each line, when one is found.
if(NOT ROOT)
  message(FATAL_ERROR "CheckDocumentAccess.cmake: pass -DROOT=<source tree>")
endif()

set(fields m_nColumns m_nRows m_nFrameWidth m_nFrameHeight m_grid m_nStartX m_nStartY
           m_crEdge m_crBand m_crFrame m_crBackground m_dThickness)
set(folders services dialogs view app cli)

# A field renamed in the document would leave this check looking for
# nothing: each must still be declared there.
set(header ${ROOT}/model/plexoradoc.h)
if(NOT EXISTS ${header})
  message(FATAL_ERROR "no ${header}")
endif()
file(READ ${header} declarations)
foreach(field ${fields})
  if(NOT declarations MATCHES "[ \t]${field}( = |\\[| *;)")
    message(FATAL_ERROR "model/plexoradoc.h declares no ${field}: update the list of stored fields")
  endif()
endforeach()

string(REPLACE ";" "|" names "${fields}")
set(field_access "(\\.|->|::)[ \t]*(${names})([^A-Za-z0-9_]|$)")
set(cast_away "const_cast[ \t]*<[^>]*(KnotGrid|COLORREF|BandColorTable|CPlexoraDoc)")
set(internals "PlexoraDocInternals|docinternals\\.h")
set(bare_undo "(\\.|->)[ \t]*(PushUndo|PopUndo)[ \t]*\\(")

set(bad 0)
set(checked 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} lines REGEX "${field_access}|${cast_away}|${bare_undo}|${internals}")
    foreach(line ${lines})
      file(RELATIVE_PATH rel ${ROOT} ${source})
      string(STRIP "${line}" line)
      message(NOTICE "${rel}: ${line}: use the document's accessors and operations")
      math(EXPR bad "${bad} + 1")
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} direct uses of the document's stored state")
endif()
message(STATUS "${checked} files reach the document's stored state through its operations")
