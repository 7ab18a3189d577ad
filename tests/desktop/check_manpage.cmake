# SPDX-License-Identifier: GPL-3.0-or-later
# Renders one manual page with groff and with man and fails on any warning.
#   cmake -DPAGE=page.1 -DGROFF=groff -DMAN=man -P check_manpage.cmake
foreach(_var PAGE GROFF MAN)
  if(NOT ${_var})
    message(FATAL_ERROR "${_var} is not set (is the tool installed? scripts/setup.sh --tests installs it)")
  endif()
endforeach()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
  RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_QUIET)
if(NOT _rc EQUAL 0 OR NOT _err STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${_rc}):\n${_err}")
endif()
# man -l as a user reads it, with every groff warning turned on.
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings=w -l ${PAGE}
  RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_VARIABLE _out)
if(NOT _rc EQUAL 0 OR NOT _err STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} (status ${_rc}):\n${_err}")
endif()
string(FIND "${_out}" "EXIT STATUS" _exit)
string(FIND "${_out}" "EXAMPLES" _examples)
if(_exit LESS 0 OR _examples LESS 0)
  message(FATAL_ERROR "${PAGE} has no EXIT STATUS or EXAMPLES section")
endif()
