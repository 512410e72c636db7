# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Runs one row of the error table: the fixture script, then the row's command,
# then commands that print the whole document (its tree, its DOT and the undo
# history). The command must fail with the row's message, naming the line, and
# the document must print exactly as it does without the command. Run with
# cmake -P and SHELL, WORK_DIR, FIXTURE, CASES (the table) and CASE (a row's name).

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

# A row is "name | command | message", the message starting with the command's word.
quorl_read_case_row(rest)
string(FIND "${rest}" " | " second)
string(SUBSTRING "${rest}" 0 ${second} command)
math(EXPR second "${second} + 3")
string(SUBSTRING "${rest}" ${second} -1 message)
string(STRIP "${command}" command)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${FIXTURE} fixture)
set(show_document "tree\ndot\nhistory\n")
file(WRITE ${WORK_DIR}/without.quorl "${fixture}${show_document}")
file(WRITE ${WORK_DIR}/with.quorl "${fixture}${command}\n${show_document}")
string(REGEX MATCHALL "\n" fixture_lines "${fixture}")
list(LENGTH fixture_lines line)
math(EXPR line "${line} + 1")

quorl_run_shell(expected_out expected_err expected_status --keep-going without.quorl)
if(NOT expected_status EQUAL 0 OR NOT expected_err STREQUAL "")
    message(FATAL_ERROR "the fixture alone fails (status ${expected_status}):\n${expected_err}")
endif()
quorl_run_shell(out err status --keep-going with.quorl)
quorl_expect_text("message" "with.quorl:${line}: ${message}\n" "${err}")
quorl_expect_text("document after the failed command" "${expected_out}" "${out}")
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1")
endif()
