# SPDX-License-Identifier: GPL-3.0-or-later
# Every text that lists the picture formats names all that are written:
# the desktop entry's Comment, the AppStream description, the editor's
# manual page and the command-line tool's --help.
#   cmake -DDESKTOP=plexora.desktop -DMETAINFO=x.metainfo.xml -DMANPAGE=plexora.1 -DCLI=plexora-cli -P check_formats.cmake
foreach(_var DESKTOP METAINFO MANPAGE CLI)
  if(NOT ${_var})
    message(FATAL_ERROR "${_var} is not set")
  endif()
endforeach()

file(STRINGS ${DESKTOP} _comment REGEX "^Comment=")
file(READ ${METAINFO} _metainfo)
string(REGEX MATCH "<description>.*</description>" _description "${_metainfo}")
file(READ ${MANPAGE} _man)
string(REGEX MATCH "\\.SH DESCRIPTION.*\\.SH OPTIONS" _man_description "${_man}")
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE _help RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed (status ${_rc})")
endif()

set(_missing "")
foreach(_text comment description man_description help)
  foreach(_format BMP JPEG PNG SVG PDF)
    string(FIND "${_${_text}}" "${_format}" _at)
    if(_at LESS 0)
      string(APPEND _missing "  ${_text}: ${_format}\n")
    endif()
  endforeach()
endforeach()
if(NOT _missing STREQUAL "")
  message(FATAL_ERROR "formats not named:\n${_missing}")
endif()
