# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Writes the DOT of a network whose every node has a "ui:position" with
# quorl-shell and has Graphviz `neato -n` draw it at those positions: it must
# accept the file without a warning, which it gives for any node it finds no
# position for. Skipped when neato is not installed. Run with cmake -P and
# SHELL, WORK_DIR and SCRIPT (a script that writes network.dot).

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

find_program(NEATO_EXECUTABLE neato)
if(NOT NEATO_EXECUTABLE)
    message("Graphviz neato is not installed: skipping the layout test")
    return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
quorl_run_shell(out err status ${SCRIPT})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quorl-shell failed with status ${status}:\n${err}")
endif()
execute_process(COMMAND ${NEATO_EXECUTABLE} -n -Tdot ${WORK_DIR}/network.dot
    OUTPUT_VARIABLE laid_out
    ERROR_VARIABLE neato_err
    RESULT_VARIABLE neato_status)
if(NOT neato_status EQUAL 0 OR NOT neato_err STREQUAL "")
    message(FATAL_ERROR "neato -n did not accept network.dot (status ${neato_status}):\n${neato_err}")
endif()
