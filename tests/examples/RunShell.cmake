# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Runs quorl-shell once and compares its standard output, standard error and
# exit status with the expected ones. Run with cmake -P and:
#   SHELL            the quorl-shell executable
#   WORK_DIR         a directory to run in; it is emptied first
#   SCRIPT           the script, copied into the work directory and given by its
#                    name as the argument, or on standard input with STDIN=ON
#   OPTIONS          further options, separated by blanks
#   SCRIPT_IN_OPTIONS  ON when OPTIONS name the (copied) script themselves
#   EXPECTED_OUT     file with the expected standard output; the work directory
#                    is written <work> in it
#   EXPECTED_ERR     file with the expected standard error (default: none at all)
#   EXPECTED_STATUS  the expected exit status (default 0)
#   EXPECTED_FILE    the name of a file the run must leave in the work directory
# With the environment variable QUORL_UPDATE_GOLDEN set, the expected files are
# rewritten from the run instead.

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
if(STDIN)
    quorl_run_shell(out err status ${options} INPUT_FILE ${SCRIPT})
elseif(SCRIPT)
    # Messages cite the script as it was named, so name it the same way on every machine.
    file(COPY ${SCRIPT} DESTINATION ${WORK_DIR})
    get_filename_component(script_name ${SCRIPT} NAME)
    if(SCRIPT_IN_OPTIONS)
        quorl_run_shell(out err status ${options})
    else()
        quorl_run_shell(out err status ${options} ${script_name})
    endif()
else()
    quorl_run_shell(out err status ${options})
endif()
string(REPLACE "${WORK_DIR}" "<work>" out "${out}")
if(NOT DEFINED EXPECTED_STATUS)
    set(EXPECTED_STATUS 0)
endif()

if(DEFINED ENV{QUORL_UPDATE_GOLDEN})
    file(WRITE ${EXPECTED_OUT} "${out}")
    if(EXPECTED_ERR)
        file(WRITE ${EXPECTED_ERR} "${err}")
    endif()
    message(STATUS "updated ${EXPECTED_OUT}")
    return()
endif()

file(READ ${EXPECTED_OUT} expected_out)
set(expected_err "")
if(EXPECTED_ERR)
    file(READ ${EXPECTED_ERR} expected_err)
endif()
quorl_expect_text("standard output" "${expected_out}" "${out}")
quorl_expect_text("standard error" "${expected_err}" "${err}")
if(NOT status STREQUAL EXPECTED_STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
if(EXPECTED_FILE AND NOT EXISTS ${WORK_DIR}/${EXPECTED_FILE})
    message(FATAL_ERROR "the run left no ${EXPECTED_FILE} in ${WORK_DIR}")
endif()
